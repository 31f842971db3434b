#include "ParkBot.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/DrivingControls.h"
#include "platform/traffic/TrafficNetwork.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

namespace app {

using namespace platform;

void ParkBot::OnDisable() { DrivingControls::Get().ClearOverride(); }

void ParkBot::Update() {
    DrivingInput hold;
    hold.brake = 1.f;
    hold.handbrake = true;
    DrivingControls::Get().Override(hold);
    if (parked_) return;
    VehicleController* car = VehicleManager::Get().playerVehicle();
    if (!car) return;
    waited_ += Time::deltaTime();
    if (waited_ < startDelay) return;

    TrafficNetwork& net = *TrafficNetwork::Current();
    const Vec3 at = car->transform().position();
    int best = -1;
    float bestDistance = 0.f;
    for (int j = 0; j < net.junctionCount(); ++j) {
        const Vec3 c = net.JunctionCentre(j);
        const float d = glm::length(Vec2(c.x - at.x, c.z - at.z));
        if (best < 0 || d < bestDistance) {
            best = j;
            bestDistance = d;
        }
    }
    if (best < 0) {
        Log::Error("ParkBot: the city has no crossing to park across");
        parked_ = true;
        return;
    }
    const Vec3 c = net.JunctionCentre(best);
    // Diagonal: across every way through the crossing at once.
    car->Transport(c + Vec3(0.f, 0.6f, 0.f), LookRotation(glm::normalize(Vec3(1.f, 0.f, 1.f))));
    parked_ = true;
    Log::Info("ParkBot: parked across crossing {} at ({:.1f}, {:.1f})", best, c.x, c.z);
}

}  // namespace app
