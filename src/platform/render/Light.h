#pragma once
// The sun (one directional light, shining along its transform's forward) and
// the scene-wide lighting: ambient, fog and sky colours.
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

struct RenderSettings {
    Color ambient{0.56f, 0.58f, 0.64f, 1.f};
    bool fog = true;
    Color fogColor{0.73f, 0.82f, 0.92f, 1.f};
    float fogStart = 60.f;
    float fogEnd = 400.f;
    Color skyTop{0.30f, 0.52f, 0.85f, 1.f};
    Color skyHorizon{0.73f, 0.82f, 0.92f, 1.f};
    Color skyGround{0.45f, 0.47f, 0.50f, 1.f};
    // How dark blob shadows are at their centre (0..1).
    float shadowStrength = 0.6f;

    static RenderSettings& Current();
    void Reflect(FieldVisitor& v);
};

// Lets a scene document set the render settings: on enable it copies its
// fields into RenderSettings::Current().
class RenderSettingsComponent : public Behaviour {
    TARMAQ_COMPONENT(RenderSettingsComponent)
public:
    RenderSettings settings;
    void Reflect(FieldVisitor& v) override;
    void OnEnable() override;
};

class Light : public Behaviour {
    TARMAQ_COMPONENT(Light)
public:
    Color color{1.f, 0.97f, 0.9f, 1.f};
    float intensity = 0.8f;

    Color GetColor() const { return color; }
    void SetColor(const Color& c) { color = c; }
    float Intensity() const { return intensity; }
    void SetIntensity(float i) { intensity = i; }
    // World direction the light travels in.
    Vec3 direction() const;

    // The first enabled light (null: a default sun from above).
    static Light* sun();

    void Reflect(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
