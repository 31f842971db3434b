#include "game/progress/VehicleProgress.h"

#include <algorithm>

#include "game/catalogue/CarInforMonitor.h"
#include "game/progress/UserProgress.h"
#include "platform/core/Log.h"
#include "platform/sdk/AppLifecycle.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleCustomizer.h"
#include "platform/vehicle/VehicleDamage.h"
#include "platform/vehicle/VehicleManager.h"

namespace game {
namespace {

bool IsPlayersCar(const platform::VehicleController& car) {
    return car.spawnedAsPlayer() || platform::VehicleManager::Get().IsPlayer(&car);
}

[[maybe_unused]] const bool g_installed = [] {
    platform::VehicleManager::AddInstaller(&VehicleProgress::Install);
    return true;
}();

}  // namespace

void VehicleProgress::Install(platform::VehicleManager& vm, platform::Connections& hooks) {
    hooks.Add(vm.vehicleCreated.Connect([](platform::VehicleController& car) { OnVehicleCreated(car); }));
    hooks.Add(vm.vehicleEnabled.Connect([](platform::VehicleController& car) { OnVehicleEnabled(car); }));
    hooks.Add(vm.playerRegistered.Connect([](platform::VehicleController& car) { OnPlayerRegistered(car); }));
    // Hits are written when a car rests; an app sent to the background may
    // never come back, so going there writes them.
    hooks.Add(platform::AppLifecycle::paused().Connect([&vm](bool paused) {
        if (!paused) return;
        for (platform::VehicleController* car : vm.cars())
            if (auto* damage = car->GetComponent<platform::VehicleDamage>()) damage->FlushStores();
    }));
}

void VehicleProgress::OnVehicleCreated(platform::VehicleController& car) {
    // One count of charges for every car, kept in the save.
    const int id = car.vehicleId;
    car.SetNitroStore([id] { return UserProgress::GetNoSTimes(id); },
                      [id](int n) { UserProgress::SetNoSTimes(id, n); });
    // A catalogue car's health and dents live in the save, so they last
    // across scene loads and restarts of the game.
    if (id >= 1)
        if (auto* damage = car.GetComponent<platform::VehicleDamage>()) {
            damage->SetHealthStore([id] { return UserProgress::GetHP(id); }, [id](int hp) { UserProgress::SetHP(id, hp); });
            damage->SetDentStore([id] { return UserProgress::LoadAppliedDeformation(id); },
                                 [id](const std::vector<DeformationForce>& dents) {
                                     UserProgress::SaveAppliedDeformation(id, dents);
                                 });
        }
    // Only the player's car takes the bought step; the controller then makes
    // every car's torque its authored torque plus its acceleration setting.
    float acceleration = 0.f;
    if (IsPlayersCar(car) && UserProgress::TryGetVehicleStat(id, UpgradeKind::Acceleration, acceleration))
        car.SetAcceleration(acceleration);
}

void VehicleProgress::OnVehicleEnabled(platform::VehicleController& car) {
    if (!IsPlayersCar(car)) return;
    const int id = car.vehicleId;
    float v = 0.f;
    if (UserProgress::TryGetVehicleStat(id, UpgradeKind::Speed, v)) car.SetMaxSpeed(v);
    if (UserProgress::TryGetVehicleStat(id, UpgradeKind::Handling, v)) car.SetTractionAssist(v / 100.f);
    if (UserProgress::TryGetVehicleStat(id, UpgradeKind::Nitro, v)) car.SetNitroCapacity(v);
}

void VehicleProgress::OnPlayerRegistered(platform::VehicleController& car) {
    // The loadout takes the catalogue entry by position: car n is entry n - 1.
    const CarInforMonitor* catalogue = CarInforMonitor::Instance();
    const int id = car.vehicleId;
    if (!catalogue || id < 1 || id > static_cast<int>(catalogue->carInfos.size())) {
        platform::Log::Error("Player car {} has no catalogue entry at position {}; its loadout is not applied", id,
                             id - 1);
        return;
    }
    const CarInfo& info = catalogue->carInfos[static_cast<size_t>(id - 1)];
    float v = 0.f;
    if (UserProgress::TryGetStepValue(info, UpgradeKind::Speed, v))
        car.SetMaxSpeed(std::clamp(v, kMinTopSpeed, kMaxTopSpeed));
    if (UserProgress::TryGetStepValue(info, UpgradeKind::Handling, v)) car.SetSteerAngle(v);
    // The rim and paint confirmed in the garage are the car's own, in the city as well.
    ApplyLastUsedLook(car);
}

void VehicleProgress::ApplyLastUsedLook(platform::VehicleController& car) {
    const CarInforMonitor* catalogue = CarInforMonitor::Instance();
    const CarInfo* info = catalogue ? catalogue->FindCar(car.vehicleId) : nullptr;
    if (!info) return;
    const int rimId = UserProgress::GetLastUsedRim(info->id);
    if (const RimInfo* rim = info->FindRim(rimId)) {
        platform::VehicleCustomizer::ChangeWheels(car, rim->id - 1, true);
    } else {
        platform::Log::Error("Car {} has rim {} stored as last used, which it does not offer; it keeps its own",
                             info->id, rimId);
    }
    const int paintId = UserProgress::GetLastUsedPaint(info->id);
    if (const PaintInfo* paint = info->FindPaint(paintId)) {
        platform::VehicleCustomizer::SetColorSet(car, paint->namedColors);
    } else {
        platform::Log::Error("Car {} has paint {} stored as last used, which it does not offer; it keeps its own",
                             info->id, paintId);
    }
}

}  // namespace game
