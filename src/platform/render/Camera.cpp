/*
 * Works out how a perspective camera maps the world to pixels and picks which camera counts as the
 * main one. Enabling a camera adds it to the list in RenderRegistry and disabling takes it out;
 * main() falls back on that list. World points pass through ViewMatrix and ProjectionMatrix to
 * pixels, and ScreenPointToRay goes back through the inverse of their product.
 */
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/RenderRegistry.h"

namespace platform {

namespace {
Ref<Camera> chosenMain;
}

Camera* Camera::main() {
    // A disabled choice is passed over but not forgotten, so it is main again once re-enabled.
    if (Camera* c = chosenMain.Get(); c && c->isActiveAndEnabled()) return c;
    auto& cams = RenderRegistry::Get().cameras;
    return cams.empty() ? nullptr : cams.front();
}

void Camera::SetMain(Camera* c) { chosenMain = Ref<Camera>(c); }

float Camera::aspect() const { return float(Screen::width()) / float(Screen::height()); }

Mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    // Only position and rotation enter, so scale on the transform leaves the view unchanged.
    const Mat4 rt = glm::translate(Mat4(1.f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(rt);
}

Mat4 Camera::ProjectionMatrix() const { return Perspective(nearClip, farClip); }

Mat4 Camera::Perspective(float near, float far) const {
    Mat4 p = glm::perspective(glm::radians(fieldOfView), aspect(), near, far);
    // x_ndc = (p00 x + p20 z) / -z: a point on the axis lands at -p20.
    p[2][0] = -lensShift.x;
    // A lensShift.y of 0.5 stores -0.5, so an axis point lands at ndc 0.5, three quarters of the
    // way up.
    p[2][1] = -lensShift.y;
    return p;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Vec3 view = Vec3(ViewMatrix() * Vec4(world, 1.f));
    const Vec4 clip = ProjectionMatrix() * Vec4(view, 1.f);
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    const Vec2 ndc = Vec2(clip) / w;
    return Vec3((ndc.x * 0.5f + 0.5f) * float(Screen::width()), (ndc.y * 0.5f + 0.5f) * float(Screen::height()),
                -view.z);
}

Ray Camera::ScreenPointToRay(const Vec2& pixel) const {
    const Vec2 ndc(pixel.x / float(Screen::width()) * 2.f - 1.f, pixel.y / float(Screen::height()) * 2.f - 1.f);
    const Mat4 inv = glm::inverse(ViewProjection());
    // Depth -1 is taken as the near plane and 1 as the far one, so the ray starts on the near
    // plane, not at the camera.
    Vec4 a = inv * Vec4(ndc, -1.f, 1.f);
    Vec4 b = inv * Vec4(ndc, 1.f, 1.f);
    const Vec3 p0 = Vec3(a) / a.w;
    const Vec3 p1 = Vec3(b) / b.w;
    return Ray{p0, glm::normalize(p1 - p0)};
}

void Camera::Reflect(FieldVisitor& v) {
    v.Field("fieldOfView", fieldOfView);
    v.Field("nearClip", nearClip);
    v.Field("farClip", farClip);
    v.Field("clearMode", clearMode);
    v.Field("backgroundColor", backgroundColor);
    v.Field("depth", depth);
    v.Field("lensShift", lensShift);
}

void Camera::OnEnable() { AddOrdered(RenderRegistry::Get().cameras, this); }
void Camera::OnDisable() { RemoveOrdered(RenderRegistry::Get().cameras, this); }

TARMAQ_REGISTER_COMPONENT(platform::Camera);

}  // namespace platform
