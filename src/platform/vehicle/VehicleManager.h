#pragma once
// Spawning cars, the player's car slot, and the hooks through which game code
// joins every car's life (creation, enabling, per-frame step, collisions).
// One manager for the process; its player slot is a weak reference, so a car
// destroyed with its scene simply leaves the slot empty.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/Assets.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Signal.h"
#include "platform/vehicle/VehicleInput.h"

namespace platform {

class VehicleController;
struct Collision;

// content/cars/CarList.json: every car template with its id, in catalogue order.
struct VehicleTemplateEntry {
    int id = 0;
    std::string templateName;
    void Reflect(FieldVisitor& v) {
        v.Field("id", id);
        v.Field("template", templateName);
    }
};

class VehicleTemplateList : public Asset {
public:
    TARMAQ_ASSET(VehicleTemplateList)
    std::vector<VehicleTemplateEntry> cars;
    void Reflect(FieldVisitor& v) override { v.Field("cars", cars); }
    void OnLoaded() override;
    // The first template with that id; null when there is none.
    const VehicleTemplateEntry* Find(int id) const;
};

class VehicleManager {
public:
    enum class SpawnMode {
        Player,  // the player's car: controllable, engine running, in the player slot
        Shown,   // on display: no control, engine off, not the player's
    };

    // The cars of the current world: one of its services.
    static VehicleManager& Get();
    VehicleManager();

    // Code that joins every car's life (the game's saved progress) registers
    // here once, when its library loads; each world's manager runs them all
    // when it is made and keeps the connections they hand it.
    using Installer = void (*)(VehicleManager&, Connections& hooks);
    static void AddInstaller(Installer fn);

    // ---- templates ----------------------------------------------------------
    // The car list asset ("cars/CarList" unless changed).
    std::string templateListName = "cars/CarList";
    const VehicleTemplateList* templates();
    // "" (and an error line) when no car has that id.
    std::string TemplateFor(int id);

    // ---- spawning -----------------------------------------------------------
    // Null (with an error line) when the template cannot be built or has no
    // VehicleController on its root.
    VehicleController* Spawn(std::string_view templateName, const Vec3& position, const Quat& rotation, SpawnMode mode);
    VehicleController* SpawnById(int id, const Vec3& position, const Quat& rotation, SpawnMode mode);

    // ---- the player's car ---------------------------------------------------
    VehicleController* playerVehicle() const;
    // Makes `car` the player's car (null empties the slot); raises
    // playerVehicleChanged when the slot changes.
    void SetPlayerVehicle(VehicleController* car);
    void DeregisterPlayerVehicle() { SetPlayerVehicle(nullptr); }
    bool IsPlayer(const VehicleController* car) const { return car && playerVehicle() == car; }
    Signal<VehicleController*> playerVehicleChanged;

    // What the player's controls ask this frame; the app wires the input
    // system here. Without a source the player's car gets no input.
    void SetPlayerInput(std::function<VehicleInput()> source) { playerInput_ = std::move(source); }
    VehicleInput ReadPlayerInput() const { return playerInput_ ? playerInput_() : VehicleInput{}; }

    // Range the settings screen offers for the steering sensitivity.
    float steerSensitivityMin = 0.5f;
    float steerSensitivityMax = 1.5f;

    // ---- hooks ----------------------------------------------------------------
    // When a car's controller is created (authored fields filled, before it is
    // enabled). spawnedAsPlayer() tells the player's car apart.
    Signal<VehicleController&> vehicleCreated;
    // Every time a car's controller is enabled.
    Signal<VehicleController&> vehicleEnabled;
    // Right after a car was spawned as the player's and put in the slot.
    Signal<VehicleController&> playerRegistered;
    // Every frame, from the Update of every enabled car.
    Signal<VehicleController&> vehicleUpdate;
    // Every collision of the player's car.
    Signal<VehicleController&, const Collision&> playerCollision;
    // Every switch of a car's lights (VehicleController::SwitchLights).
    Signal<VehicleController&> lightsSwitched;

    // Every enabled car, in no particular order.
    const std::vector<VehicleController*>& cars() const { return cars_; }
    // 0, 1, 2, ... for the AI drivers of this world in the order they are
    // made: what sets them apart, the same on every run.
    unsigned TakeAIDriverNumber() { return aiDrivers_++; }

private:
    unsigned aiDrivers_ = 0;
    friend class VehicleController;
    void Enlist(VehicleController* c) { cars_.push_back(c); }
    void Delist(VehicleController* c) {
        for (size_t i = 0; i < cars_.size(); ++i)
            if (cars_[i] == c) {
                cars_[i] = cars_.back();
                cars_.pop_back();
                return;
            }
    }
    std::vector<VehicleController*> cars_;
    std::shared_ptr<VehicleTemplateList> templates_;
    std::string templatesLoaded_;
    bool pendingPlayerSpawn_ = false;
    Ref<VehicleController> player_;
    std::function<VehicleInput()> playerInput_;
    Connections installed_;
};

}  // namespace platform
