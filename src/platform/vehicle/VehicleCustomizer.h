#pragma once
// Changing a car's look: its wheel models (one list of interchangeable models
// for every car) and the colours of its named materials.
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/Assets.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/Math.h"

namespace platform {

class VehicleController;

// content/cars/WheelModels.json.
struct WheelModel {
    std::string templateName;
    float radius = 0.36f;  // the tyre's radius in the model
    void Reflect(FieldVisitor& v) {
        v.Field("template", templateName);
        v.Field("radius", radius);
    }
};

class WheelModelList : public Asset {
public:
    TARMAQ_ASSET(WheelModelList)
    std::vector<WheelModel> models;
    void Reflect(FieldVisitor& v) override { v.Field("models", models); }
};

struct MaterialColor {
    std::string name;
    Color color{1.f};
};

// A component that takes colour sets itself (the game's paint setter) instead
// of the plain recolouring below.
class ColorSetTarget {
public:
    virtual ~ColorSetTarget() = default;
    virtual void ApplyColorSet(const std::vector<MaterialColor>& colors) = 0;
};

class VehicleCustomizer {
public:
    // The wheel model list ("cars/WheelModels" unless changed).
    static inline std::string modelListName = "cars/WheelModels";
    static const WheelModelList* Models();

    // Puts model `index` (0-based) on every wheel of the car; with fitRadius
    // the car's wheels take the model's radius. False (and an error line)
    // when there is no such model.
    static bool ChangeWheels(VehicleController& car, int index, bool fitRadius);

    // Recolours the car: a ColorSetTarget on the car gets the whole set;
    // otherwise every material of the car's renderers whose name matches an
    // entry takes its colour (later entries win). Names that match nothing
    // change nothing.
    static void SetColorSet(VehicleController& car, const std::vector<MaterialColor>& colors);
    template <class Range>
        requires requires(const Range& r) { r.begin()->name; r.begin()->color; }
    static void SetColorSet(VehicleController& car, const Range& colors) {
        std::vector<MaterialColor> set;
        for (const auto& c : colors) set.push_back(MaterialColor{c.name, Color(c.color)});
        SetColorSet(car, set);
    }
};

}  // namespace platform
