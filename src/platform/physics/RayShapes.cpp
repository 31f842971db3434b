/*
 * Intersects a ray segment with an oriented box by clipping it against three slabs, and with a
 * sphere by solving a quadratic. Both tests keep no state, write their outputs only on a hit, and
 * measure the hit as a fraction of the segment, not as a distance.
 */
#include "platform/physics/RayShapes.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

bool RayBox(const btVector3& from, const btVector3& to, const btVector3& half, const btTransform& pose,
            btScalar& fraction, btVector3& normal) {
    // Slabs in the box's own frame.
    const btTransform inv = pose.inverse();
    const btVector3 a = inv * from, d = inv.getBasis() * (to - from);
    btScalar tmin = 0.f, tmax = 1.f;
    int axis = -1;
    btScalar sign = 1.f;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this slab cannot be divided by d: it either misses outright or the
        // slab sets no limit.
        if (std::abs(d[i]) < 1e-12f) {
            if (a[i] < -half[i] || a[i] > half[i]) return false;
            continue;
        }
        btScalar t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
        // Entry is through the negative face unless the swap below shows the ray running
        // backwards. With half 1, a 3 and d -4, t0 is 0.5 after the swap and the normal points to
        // +axis.
        btScalar s = -1.f;
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1.f;
        }
        if (t0 > tmin) {
            tmin = t0;
            axis = i;
            sign = s;
        }
        tmax = std::min(tmax, t1);
        if (tmin > tmax) return false;
    }
    if (axis < 0) return false;  // started inside
    btVector3 local(0, 0, 0);
    local[axis] = sign;
    fraction = tmin;
    normal = pose.getBasis() * local;
    return true;
}

bool RaySphere(const btVector3& from, const btVector3& to, btScalar radius, const btVector3& centre,
               btScalar& fraction, btVector3& normal) {
    const btVector3 d = to - from, m = from - centre;
    // b is half the usual linear term, so the factors 4 and 2 drop out of the root formula.
    const btScalar a = d.dot(d), b = m.dot(d), c = m.dot(m) - radius * radius;
    if (c <= 0.f || a <= 0.f) return false;  // started inside
    const btScalar disc = b * b - a * c;
    if (disc < 0.f || b > 0.f) return false;
    const btScalar f = (-b - std::sqrt(disc)) / a;
    if (f < 0.f || f > 1.f) return false;
    fraction = f;
    normal = (m + d * f) / radius;
    return true;
}

}  // namespace platform
