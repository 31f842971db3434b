/*
 * Recolours car materials by name and remembers the last colour given to each name. The paint
 * entry points all end in UpdateMaterial(), which records the colour and then repaints the
 * matching materials in the current world's scenes. OnCreate() reads the same record, so a car
 * that appears later matches those already painted.
 */
#include "game/catalogue/VehicleColorSetter.h"

#include <map>

#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::VehicleColorSetter);

namespace {

// One map serves all setters, which is how a colour outlives the car it was chosen on.
std::map<std::string, platform::Color, std::less<>>& Shared() {
    static std::map<std::string, platform::Color, std::less<>> colors;
    return colors;
}

void Recolor(platform::MeshRenderer& r, const std::string& name, const platform::Color& c) {
    for (size_t i = 0; i < r.materialCount(); ++i)
        if (r.sharedMaterial(i).name == name) r.material(i).color = c;
}

}  // namespace

// The pointer leads into the shared map: a later paint changes the colour behind it, and
// ForgetSharedColors() makes it dangle.
const platform::Color* VehicleColorSetter::SharedColor(const std::string& materialName) {
    auto it = Shared().find(materialName);
    return it == Shared().end() ? nullptr : &it->second;
}

// Only the record is cleared; renderers already painted keep their colour.
void VehicleColorSetter::ForgetSharedColors() { Shared().clear(); }

void VehicleColorSetter::UpdateMaterial(const std::string& targetName, const platform::Color& newColor) {
    for (const std::string& name : refMaterials) {
        if (name != targetName) continue;
        // Recorded even when no renderer uses the material now, so that OnCreate() can apply it to
        // later cars.
        Shared()[name] = newColor;
        std::vector<platform::Scene*> scenes;
        platform::World::Current().GetScenes(scenes);
        std::vector<platform::MeshRenderer*> renderers;
        for (platform::Scene* s : scenes)
            for (const auto& go : s->objects()) go->GetComponents(renderers);
        for (platform::MeshRenderer* r : renderers) Recolor(*r, name, newColor);
        // A name listed twice in refMaterials is handled once, since one pass already repaints
        // every match.
        return;
    }
}

void VehicleColorSetter::UpdateMaterials(const std::vector<NamedColor>& namedColors) {
    for (const NamedColor& nc : namedColors) UpdateMaterial(nc.name, nc.color);
}

void VehicleColorSetter::ApplyColorSet(const std::vector<platform::MaterialColor>& colors) {
    for (const platform::MaterialColor& c : colors) UpdateMaterial(c.name, c.color);
}

bool VehicleColorSetter::ApplyPaint(platform::GameObject& car, const std::vector<NamedColor>& namedColors) {
    auto* setter = car.GetComponentInChildren<VehicleColorSetter>(true);
    if (!setter) return false;
    setter->UpdateMaterials(namedColors);
    return true;
}

void VehicleColorSetter::OnCreate() {
    // A car made after a paint was applied shows it too.
    std::vector<platform::MeshRenderer*> renderers;
    gameObject().GetComponentsInChildren(renderers, true);
    for (const std::string& name : refMaterials)
        if (const platform::Color* c = SharedColor(name))
            for (platform::MeshRenderer* r : renderers) Recolor(*r, name, *c);
}

void VehicleColorSetter::Reflect(platform::FieldVisitor& v) { v.Field("refMaterials", refMaterials); }

}  // namespace game
