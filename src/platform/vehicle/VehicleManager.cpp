/*
 * Turns a template name or a list id into a car in the world, and keeps the slot that says which
 * car is the player's. An id is first looked up in the template list, which is loaded on demand;
 * the name found there is instantiated, and the spawn mode then settles input, control, engine and
 * slot. Game code joins in through installers held for the whole process, which a manager runs
 * once, in its constructor.
 */
#include "platform/vehicle/VehicleManager.h"

#include "platform/content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/vehicle/VehicleController.h"

namespace platform {

TARMAQ_REGISTER_ASSET(VehicleTemplateList);

void VehicleTemplateList::OnLoaded() {
    for (size_t i = 0; i < cars.size(); ++i) {
        if (cars[i].templateName.empty())
            Log::Error("{}: /cars/{}/template: a car needs a template name", assetName(), i);
        // Each pair is compared once and the later entry is blamed: ids 3, 5, 3 report /cars/2 as
        // a repeat of /cars/0. The entry stays in the list, but Find stops at the earlier one.
        for (size_t j = 0; j < i; ++j)
            if (cars[j].id == cars[i].id)
                Log::Error("{}: /cars/{}/id: id {} is already used by /cars/{}", assetName(), i, cars[i].id, j);
    }
}

const VehicleTemplateEntry* VehicleTemplateList::Find(int id) const {
    for (const auto& c : cars)
        if (c.id == id) return &c;
    return nullptr;
}

namespace {
// A local static is built on first use, so an installer can register during static initialisation,
// whatever order the libraries load in.
std::vector<VehicleManager::Installer>& Installers() {
    static std::vector<VehicleManager::Installer> installers;
    return installers;
}
}  // namespace

VehicleManager& VehicleManager::Get() { return World::Current().Service<VehicleManager>(); }

VehicleManager::VehicleManager() {
    cars_.reserve(128);
    // Runs after the members are built, so the signals are ready to connect to. An installer added
    // later is not run for this manager.
    for (Installer fn : Installers()) fn(*this, installed_);
}

void VehicleManager::AddInstaller(Installer fn) { Installers().push_back(fn); }

const VehicleTemplateList* VehicleManager::templates() {
    // A changed templateListName takes effect on the next call. A failed load leaves the pointer
    // null, so the next call tries again.
    if (!templates_ || templatesLoaded_ != templateListName) {
        templates_ = Assets::Get<VehicleTemplateList>(templateListName);
        templatesLoaded_ = templateListName;
    }
    return templates_.get();
}

std::string VehicleManager::TemplateFor(int id) {
    const VehicleTemplateList* list = templates();
    if (!list) return {};
    if (const VehicleTemplateEntry* e = list->Find(id)) return e->templateName;
    Log::Error("{}: no car with id {}", templateListName, id);
    return {};
}

VehicleController* VehicleManager::Spawn(std::string_view templateName, const Vec3& position, const Quat& rotation,
                                         SpawnMode mode) {
    // Up only while the template is instantiated: the mode is applied further down, too late for
    // code that runs as the controller is created.
    pendingPlayerSpawn_ = mode == SpawnMode::Player;
    GameObject* go = Content::Instantiate(templateName, position, rotation);
    pendingPlayerSpawn_ = false;
    if (!go) return nullptr;
    auto* car = go->GetComponent<VehicleController>();
    if (!car) {
        Log::Error("Template \"{}\" has no VehicleController on its root", templateName);
        GameObject::Destroy(go);
        return nullptr;
    }
    if (mode == SpawnMode::Player) {
        car->SetInputSource(VehicleController::InputSource::Player);
        car->SetCanControl(true);
        car->StartEngine();
        go->SetTag("Player");
        // The slot is filled before playerRegistered goes out, so its listeners already find this
        // car, running and controllable, in playerVehicle().
        SetPlayerVehicle(car);
        playerRegistered(*car);
    } else {
        car->SetInputSource(VehicleController::InputSource::Script);
        car->SetCanControl(false);
        car->StopEngine();
    }
    return car;
}

VehicleController* VehicleManager::SpawnById(int id, const Vec3& position, const Quat& rotation, SpawnMode mode) {
    const std::string name = TemplateFor(id);
    return name.empty() ? nullptr : Spawn(name, position, rotation, mode);
}

VehicleController* VehicleManager::playerVehicle() const { return player_.Get(); }

void VehicleManager::SetPlayerVehicle(VehicleController* car) {
    // A destroyed car already reads as null here, so emptying the slot after it raises no signal.
    if (player_.Get() == car) return;
    player_ = Ref<VehicleController>(car);
    playerVehicleChanged(car);
}

}  // namespace platform
