/*
 * Feeds the renderer its lights and scene-wide settings. Enabled lights sit in the current world's
 * registry, and sun() reads the front of that list, while the settings are a single process-wide
 * object.
 */
#include "platform/render/Light.h"

#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/RenderRegistry.h"

namespace platform {

RenderRegistry& RenderRegistry::Get() { return World::Current().Service<RenderRegistry>(); }

RenderSettings& RenderSettings::Current() {
    static RenderSettings s;
    return s;
}

void RenderSettings::Reflect(FieldVisitor& v) {
    v.Field("ambient", ambient);
    v.Field("fog", fog);
    v.Field("fogColor", fogColor);
    v.Field("fogStart", fogStart);
    v.Field("fogEnd", fogEnd);
    v.Field("skyTop", skyTop);
    v.Field("skyHorizon", skyHorizon);
    v.Field("skyGround", skyGround);
    v.Field("shadowStrength", shadowStrength);
}

void RenderSettingsComponent::Reflect(FieldVisitor& v) { settings.Reflect(v); }
// Copies once, so later edits to this component's fields don't show until it is enabled again.
// Nothing is restored on disable: the values stay until other code changes them, even across
// worlds.
void RenderSettingsComponent::OnEnable() { RenderSettings::Current() = settings; }

Vec3 Light::direction() const { return glm::normalize(transform().forward()); }

Light* Light::sun() {
    auto& lights = RenderRegistry::Get().lights;
    return lights.empty() ? nullptr : lights.front();
}

void Light::Reflect(FieldVisitor& v) {
    v.Field("color", color);
    v.Field("intensity", intensity);
}

// The registry holds a raw pointer, so OnDisable must take it out before the light is destroyed.
void Light::OnEnable() { AddOrdered(RenderRegistry::Get().lights, this); }
void Light::OnDisable() { RemoveOrdered(RenderRegistry::Get().lights, this); }

TARMAQ_REGISTER_COMPONENT(platform::Light);
TARMAQ_REGISTER_COMPONENT(platform::RenderSettingsComponent);

}  // namespace platform
