#include "Autopilot.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/DrivingControls.h"
#include "platform/input/Input.h"
#include "platform/sdk/ServiceOverlay.h"
#include "platform/sdk/ServiceSettings.h"
#include "platform/traffic/TrafficNetwork.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

using namespace platform;

namespace app {

void Autopilot::OnDisable() { DrivingControls::Get().ClearOverride(); }

bool Autopilot::AnswerDialog() {
    const ServiceOverlay* overlay = ServiceOverlay::Current();
    if (ServiceSettings::Current().headless || !overlay || !overlay->consentForm()->activeInHierarchy()) return false;
    // The game is paused under the form; a click lands a frame after it is
    // queued, so give it a moment before clicking again.
    pressedAgo_ += Time::unscaledDeltaTime();
    if (pressedAgo_ < 0.5f) return true;
    pressedAgo_ = 0.f;
    const OverlayButton* button = overlay->acceptButton();
    const Vec2 at = RectTransform::Of(button->gameObject())->screenRect().center();
    Log::Info("Autopilot: pressing \"{}\" at ({:.0f}, {:.0f})", button->gameObject().name(), at.x, at.y);
    Input& input = Input::Get();
    input.QueuePointer(Input::kMouseTouchId, PointerPhase::Down, at);
    input.QueuePointer(Input::kMouseTouchId, PointerPhase::Up, at);
    return true;
}

void Autopilot::Update() {
    DrivingInput in;
    if (AnswerDialog()) {
        DrivingControls::Get().Override(in);
        return;
    }
    VehicleController* car = VehicleManager::Get().playerVehicle();
    auto net = TrafficNetwork::Current();
    if (!car || !net) {
        DrivingControls::Get().Override(in);
        return;
    }
    if (car_.Get() != &car->gameObject()) {
        car_ = Ref<GameObject>(&car->gameObject());
        waited_ = 0.f;
        lane_ = {};
    }
    if (waited_ < startDelay) {
        waited_ += Time::deltaTime();
        DrivingControls::Get().Override(in);
        return;
    }
    const Transform& t = car->transform();
    const Vec3 pos = t.position();
    const float speed = car->speed();
    if (hasLast_) driven_ += glm::length(pos - last_);
    last_ = pos;
    hasLast_ = true;
    if (Time::time() >= nextReport_) {
        nextReport_ += 10.0;
        Log::Info("Autopilot: {:.0f} m driven, {:.0f} km/h at ({:.0f}, {:.0f})", driven_, speed, pos.x, pos.z);
    }

    // Stuck against something: back off for a moment, then carry on.
    if (reverseFor_ > 0.f) {
        reverseFor_ -= Time::deltaTime();
        in.brake = 1.f;
        in.steer = 0.6f;
        DrivingControls::Get().Override(in);
        return;
    }
    stuckFor_ = speed < 3.f ? stuckFor_ + Time::deltaTime() : 0.f;
    if (stuckFor_ > 2.5f) {
        stuckFor_ = 0.f;
        reverseFor_ = 1.5f;
        lane_ = {};
    }

    float off = 0.f;
    if (lane_) lane_.container->Project(lane_.lane, pos, &off);
    if (!lane_ || off > 10.f) {
        auto hit = net->Closest(pos, 60.f);
        if (!hit) {
            in.throttle = 0.4f;  // nowhere near a road: roll on and look again
            DrivingControls::Get().Override(in);
            return;
        }
        lane_ = {hit->container, hit->lane};
    }

    LaneContainer& lc = *lane_.container;
    const float along = lc.Project(lane_.lane, pos);
    const float length = lc.Length(lane_.lane);
    if (length - along < 5.f) {
        const auto& links = net->Links(lane_);
        if (!links.empty()) {
            lane_ = links[static_cast<size_t>(Random::Range(0, static_cast<int>(links.size())))];
            DrivingControls::Get().Override(in);
            return;
        }
    }
    const float lookAhead = 7.f + speed / 3.6f * 0.6f;
    const Vec3 target = lc.PointAt(lane_.lane, along + lookAhead);
    const Vec3 local = t.InverseTransformPoint(target);
    const float angle = std::atan2(local.x, -local.z);
    in.steer = glm::clamp(angle / 0.5f, -1.f, 1.f);

    // Slow down before the end of a lane (a turn may come) and in sharp bends.
    const bool corner = std::abs(angle) > 0.35f || length - along < 25.f;
    const float wanted = corner ? cornerKmh : cruiseKmh;
    if (speed < wanted)
        in.throttle = 1.f;
    else if (speed > wanted + 8.f)
        in.brake = 0.6f;
    DrivingControls::Get().Override(in);
}

}  // namespace app
