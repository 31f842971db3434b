#pragma once
// A perspective camera. The main camera is the one set with SetMain(), or
// else the first enabled camera.
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

struct Ray {
    Vec3 origin;
    Vec3 direction;
};

class Camera : public Behaviour {
    TARMAQ_COMPONENT(Camera)
public:
    enum class ClearMode { Sky, SolidColor };

    float fieldOfView = 60.f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.f;
    ClearMode clearMode = ClearMode::Sky;
    Color backgroundColor{0.2f, 0.25f, 0.3f, 1.f};
    // Higher depth draws later (on top); only the main camera draws the world now.
    int depth = 0;
    // Shifts the picture as a shifted lens would: the point straight ahead is
    // drawn here instead of in the middle, in halves of the screen (-1..1 across
    // and up). Verticals stay upright, unlike turning the camera.
    Vec2 lensShift{0.f};

    float FieldOfView() const { return fieldOfView; }
    void SetFieldOfView(float deg) { fieldOfView = deg; }

    static Camera* main();
    static void SetMain(Camera* c);

    // Width / height of the screen.
    float aspect() const;
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;
    // The perspective from `near` to `far` with this camera's angle, aspect and lens shift.
    Mat4 Perspective(float near, float far) const;
    Mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }
    // Pixels with origin bottom-left; z is the distance in front of the camera
    // (negative when the point is behind it).
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Ray ScreenPointToRay(const Vec2& pixel) const;

    void Reflect(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
