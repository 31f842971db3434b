/*
 * Keeps a box as a center and half sizes and works out its corners on demand, so there are no
 * stored corners to fall out of date. Growing and transforming go through the low and high corners
 * and rebuild the box with FromMinMax. A default box is the single point at the origin, and
 * Encapsulate keeps that point in the result like any other.
 */
#pragma once
// An axis-aligned box: what a collider covers, what a mesh spans.
#include <algorithm>

#include "platform/core/Math.h"

namespace platform {

struct Bounds {
    Vec3 center{0.f};
    Vec3 extents{0.f};  // half the size on each axis

    Bounds() = default;
    Bounds(const Vec3& c, const Vec3& size) : center(c), extents(size * 0.5f) {}
    static Bounds FromMinMax(const Vec3& mn, const Vec3& mx) { return Bounds((mn + mx) * 0.5f, mx - mn); }

    Vec3 size() const { return extents * 2.f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }

    // Borders count as inside.
    bool Contains(const Vec3& p) const {
        const Vec3 a = min(), b = max();
        return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
    }
    bool Intersects(const Bounds& o) const {
        const Vec3 a = min(), b = max(), oa = o.min(), ob = o.max();
        return a.x <= ob.x && b.x >= oa.x && a.y <= ob.y && b.y >= oa.y && a.z <= ob.z && b.z >= oa.z;
    }
    void Encapsulate(const Vec3& p) { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }
    void Encapsulate(const Bounds& o) { *this = FromMinMax(glm::min(min(), o.min()), glm::max(max(), o.max())); }
    // The amount goes onto the full size, so each face moves by half of it: Expand(2) turns a size
    // of 4 into 6.
    void Expand(float amount) { extents += Vec3(amount * 0.5f); }
    Vec3 ClosestPoint(const Vec3& p) const { return glm::clamp(p, min(), max()); }
    // The axis-aligned box around this one after `m`.
    Bounds Transformed(const Mat4& m) const {
        Vec3 lo(0.f), hi(0.f);
        const Vec3 a = min(), b = max();
        for (int i = 0; i < 8; ++i) {
            // The low three bits of i choose the side on x, y and z: i = 5 gives high x, low y,
            // high z.
            const Vec3 c((i & 1) ? b.x : a.x, (i & 2) ? b.y : a.y, (i & 4) ? b.z : a.z);
            const Vec3 w = Vec3(m * Vec4(c, 1.f));
            // The first corner seeds lo and hi; otherwise their zero start would pull the origin
            // into the box.
            lo = i == 0 ? w : glm::min(lo, w);
            hi = i == 0 ? w : glm::max(hi, w);
        }
        return FromMinMax(lo, hi);
    }
};

}  // namespace platform
