#pragma once
// Paints a car: sets the colour of its named paintable materials. A material
// name stands for one shared material, so a new colour shows on every object
// that uses it (the same car in another scene too) until the game restarts.
#include <string>
#include <vector>

#include "game/catalogue/NamedColor.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/vehicle/VehicleCustomizer.h"

namespace game {

class VehicleColorSetter : public platform::Behaviour, public platform::ColorSetTarget {
    TARMAQ_COMPONENT(VehicleColorSetter)
public:
    // The car's paintable materials, by name ("Car01_Body").
    std::vector<std::string> refMaterials;

    // The first listed material of that name takes the colour; no match
    // changes nothing.
    void UpdateMaterial(const std::string& targetName, const platform::Color& newColor);
    // Each entry in order: a later entry for the same material wins.
    void UpdateMaterials(const std::vector<NamedColor>& namedColors);
    // The vehicle customiser's colour-set operation hands the set here, so a
    // paint chosen in the garage reaches the shared materials.
    void ApplyColorSet(const std::vector<platform::MaterialColor>& colors) override;

    // The colour-set operation of a car object: finds its setter (false when
    // it has none) and paints it.
    static bool ApplyPaint(platform::GameObject& car, const std::vector<NamedColor>& namedColors);

    // The colour a shared material was last given, if any.
    static const platform::Color* SharedColor(const std::string& materialName);
    // Back to the authored colours for materials made from now on (tests).
    static void ForgetSharedColors();

    void OnCreate() override;
    void Reflect(platform::FieldVisitor& v) override;
};

}  // namespace game
