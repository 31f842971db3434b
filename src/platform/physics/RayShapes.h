#pragma once
// Exact ray tests against simple shapes. Bullet's own ray test drifts on
// long thin boxes (road slabs), so boxes and spheres are tested here.
#include <LinearMath/btTransform.h>

namespace platform {

// The ray from `from` to `to` against a box of half-extents `half` at `pose`.
// On a hit, `fraction` is how far along the ray (0..1) and `normal` the
// face's world normal. A ray that starts inside does not hit.
bool RayBox(const btVector3& from, const btVector3& to, const btVector3& half, const btTransform& pose,
            btScalar& fraction, btVector3& normal);

// The same for a sphere of `radius` centred at `centre`.
bool RaySphere(const btVector3& from, const btVector3& to, btScalar radius, const btVector3& centre,
               btScalar& fraction, btVector3& normal);

}  // namespace platform
