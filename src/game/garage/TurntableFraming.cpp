/*
 * Turns a car into a camera view in two steps. Measure reduces its meshes to a cylinder in the
 * car's own space, then Frame searches for the shortest eye distance at which that cylinder's
 * outline stays inside the free screen area. Projected supplies the outline for each trial
 * distance, with the lens shift already applied. No state is kept between calls.
 */
#include "game/garage/TurntableFraming.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleController.h"

namespace game {

using platform::Vec2;
using platform::Vec3;
using platform::Vec4;

TurntableFraming::Extent TurntableFraming::Measure(const platform::VehicleController& car) {
    std::vector<platform::MeshRenderer*> renderers;
    car.gameObject().GetComponentsInChildren(renderers);
    // Working in the car's space makes the result independent of where the car stands and how far
    // it has turned.
    const platform::Mat4 toCar = car.transform().worldToLocal();
    Extent e;
    bool any = false;
    for (const platform::MeshRenderer* r : renderers) {
        // The body and wheels; not what glows or shines round them (lamp
        // pools on the road, flames, smoke).
        if (!r->mesh() || r->materialCount() == 0 || r->sharedMaterial().transparent) continue;
        const platform::Bounds b = r->mesh()->bounds();
        const platform::Mat4 m = toCar * r->transform().localToWorld();
        const Vec3 lo = b.min(), hi = b.max();
        for (int i = 0; i < 8; ++i) {
            // Each bit of i picks one side of an axis: i = 5 takes hi.x, lo.y and hi.z.
            const Vec3 c = Vec3(m * Vec4((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z, 1.f));
            const float radius = std::sqrt(c.x * c.x + c.z * c.z);
            e.radius = any ? std::max(e.radius, radius) : radius;
            e.bottom = any ? std::min(e.bottom, c.y) : c.y;
            e.top = any ? std::max(e.top, c.y) : c.y;
            any = true;
        }
    }
    if (!any || e.radius < 0.1f) return Extent{2.5f, -0.5f, 1.f};
    return e;
}

namespace {

// The screen box (pixels) of the cylinder seen from `d` m at `elevation`
// radians, looking at its middle with the given projection.
platform::UIRect Projected(const TurntableFraming::Extent& e, float d, float elevation, const platform::Mat4& proj,
                           Vec2 screen) {
    const float mid = 0.5f * (e.bottom + e.top);
    const Vec3 look(0.f, mid, 0.f);
    const Vec3 eye = look + Vec3(0.f, std::sin(elevation), std::cos(elevation)) * d;
    const platform::Mat4 vp = proj * glm::lookAt(eye, look, platform::kUp);
    constexpr int kSteps = 32;
    Vec2 lo(1e9f), hi(-1e9f);
    for (int i = 0; i < kSteps; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / kSteps;
        for (float y : {e.bottom, e.top}) {
            const Vec4 clip = vp * Vec4(e.radius * std::cos(a), y, e.radius * std::sin(a), 1.f);
            // A box this huge cannot lie inside the free area, so the search moves away; returning
            // here also avoids dividing by a w near zero.
            if (clip.w < 0.05f) return {0.f, 0.f, 1e9f, 1e9f};  // behind the eye: far too close
            const Vec2 px = (Vec2(clip) / clip.w * 0.5f + 0.5f) * screen;
            lo = glm::min(lo, px);
            hi = glm::max(hi, px);
        }
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace

TurntableFraming::View TurntableFraming::Frame(const Extent& extent, float fovDeg, Vec2 screen,
                                               const platform::UIRect& freeArea, float elevationDeg, float fill) {
    View v;
    if (screen.x < 1.f || screen.y < 1.f) return v;
    const Vec2 centre = freeArea.center();
    // A free area centred at x = 1200 on a 1920-wide screen gives 1200 / 1920 * 2 - 1 = 0.25.
    v.lensShift = centre / screen * 2.f - 1.f;
    const float elevation = glm::radians(elevationDeg);
    platform::Mat4 proj = glm::perspective(glm::radians(fovDeg), screen.x / screen.y, 0.3f, 1000.f);
    // Clip w is -z, so the negated entry in the z column becomes a shift of plus lensShift after
    // the divide.
    proj[2][0] = -v.lensShift.x;
    proj[2][1] = -v.lensShift.y;
    const Vec2 half = freeArea.size() * (0.5f * fill);
    const Vec2 lo = centre - half, hi = centre + half;
    // Nearer looks bigger: the nearest distance whose picture fits.
    float nearD = extent.radius + 0.5f, farD = 80.f;
    // Bisection: 24 halvings shrink the bracket below 0.00001 m. farD only takes distances that
    // fitted, so it is the end to use; if none fits it stays at 80.
    for (int i = 0; i < 24; ++i) {
        const float d = 0.5f * (nearD + farD);
        const platform::UIRect r = Projected(extent, d, elevation, proj, screen);
        const bool fits = r.x >= lo.x && r.y >= lo.y && r.x + r.width <= hi.x && r.y + r.height <= hi.y;
        (fits ? farD : nearD) = d;
    }
    const float d = farD;
    v.lookHeight = 0.5f * (extent.bottom + extent.top);
    // d is measured along the slanted line of sight: 6 m at 14 degrees gives a distance of -5.82
    // and a height 1.45 above lookHeight.
    v.distance = -d * std::cos(elevation);
    v.height = v.lookHeight + d * std::sin(elevation);
    return v;
}

}  // namespace game
