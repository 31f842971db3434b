/*
 * Changes how a car looks while it exists, by swapping wheel models and recolouring materials.
 * ChangeWheels looks the model up in the list that Models loads and caches, then rebuilds what
 * hangs under the wheel pivots. SetColorSet hands the whole set to a component that handles
 * colours itself, or else matches material names across the renderers.
 */
#include "platform/vehicle/VehicleCustomizer.h"

#include "platform/content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleController.h"

namespace platform {

TARMAQ_REGISTER_ASSET(WheelModelList);

// The list is reloaded when modelListName changes, and a failed load is tried again on the next
// call. The static pointer keeps the list alive, so a returned pointer should not be kept across a
// change of name.
const WheelModelList* VehicleCustomizer::Models() {
    static std::shared_ptr<WheelModelList> list;
    static std::string loaded;
    if (!list || loaded != modelListName) {
        list = Assets::Get<WheelModelList>(modelListName);
        loaded = modelListName;
    }
    return list.get();
}

bool VehicleCustomizer::ChangeWheels(VehicleController& car, int index, bool fitRadius) {
    const WheelModelList* list = Models();
    if (!list) return false;
    if (index < 0 || index >= static_cast<int>(list->models.size())) {
        // The message counts from 1, so index 4 is reported as model 5.
        Log::Error("{}: no wheel model {} (there are {})", modelListName, index + 1, list->models.size());
        return false;
    }
    const WheelModel& model = list->models[static_cast<size_t>(index)];
    bool ok = true;
    for (int i = 0; i < car.wheelCount(); ++i) {
        Transform* pivot = car.wheels[static_cast<size_t>(i)].pivot.Get();
        if (!pivot) continue;
        // The old model goes at the end of the frame; hide it now.
        for (Transform* child : pivot->children()) {
            child->gameObject().SetActive(false);
            GameObject::Destroy(&child->gameObject());
        }
        GameObject* m = Content::Instantiate(model.templateName, pivot);
        if (!m) {
            ok = false;
            continue;
        }
        m->SetName("Model");
        m->transform().SetLocalPosition(Vec3(0.f));
        // Left wheels show the model's face outwards too.
        const bool left = pivot->localPosition().x < 0.f;
        m->transform().SetLocalRotation(left ? glm::angleAxis(glm::pi<float>(), kUp) : Quat(1.f, 0.f, 0.f, 0.f));
        if (fitRadius) car.SetWheelRadius(i, model.radius);
    }
    // One failed wheel leaves the recorded model as it was, though other wheels may already show
    // the new one. A wheel without a pivot does not count as a failure.
    if (ok) car.wheelModel = index;
    return ok;
}

void VehicleCustomizer::SetColorSet(VehicleController& car, const std::vector<MaterialColor>& colors) {
    for (const auto& c : car.gameObject().components())
        if (auto* target = dynamic_cast<ColorSetTarget*>(c.get())) {
            target->ApplyColorSet(colors);
            return;
        }
    std::vector<MeshRenderer*> renderers;
    car.gameObject().GetComponentsInChildren(renderers, true);
    for (MeshRenderer* r : renderers)
        for (size_t m = 0; m < r->materialCount(); ++m)
            for (const MaterialColor& c : colors)
                if (r->sharedMaterial(m).name == c.name) r->SetColor(c.color, m);
}

}  // namespace platform
