/*
 * Turns single events from police cars into one alert shared by all of them. The chase event
 * carries true to start and false to end, and both reach SetIsAlert, which acts on a change alone
 * and sends the matching command to the cars in policeCars. A driver losing the player leads to
 * OnPlayerEscaped, which ends the chase and pays once no car still has the player in its zone. The
 * list is filled by the spawner hooks, and entries whose car is gone are skipped.
 */
#include "game/driving/police/PoliceCommander.h"

#include <algorithm>

#include "game/driving/AudioManager.h"
#include "game/driving/FlyingCash.h"
#include "game/driving/police/AIAdapter.h"
#include "game/progress/GameConstants.h"
#include "platform/bus/Bus.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/minimap/Minimap.h"
#include "platform/minimap/MinimapIcon.h"
#include "platform/traffic/TrafficSpawner.h"
#include "platform/tween/Tween.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::PoliceCommander);

using platform::Log;
using platform::Ref;

void PoliceCommander::Reflect(platform::FieldVisitor& v) {
    v.Field("patrol2ChaseDuration", patrol2ChaseDuration);
    v.Field("isAlert", isAlert_);
    v.Field("policeCars", policeCars);
    v.Field("spawners", spawners);
}

void PoliceCommander::OnCreate() {
    // Room to start with, not a limit on the number of cars.
    policeCars.reserve(16);
    for (const auto& s : spawners)
        if (platform::TrafficSpawner* spawner = s.Get()) {
            // Made once here and not dropped in OnDisable, so cars spawned while the commander is
            // disabled still join the list.
            spawnerHooks_.Add(spawner->onCarSpawned.Connect([this](platform::GameObject& car) { OnCarSpawned(car); }));
            spawnerHooks_.Add(
                spawner->onCarRecycled.Connect([this](platform::GameObject& car) { OnCarRecycled(car); }));
        }
}

void PoliceCommander::OnEnable() {
    staticScript = this;
    chase_ = platform::Bus::Listen(GameConstants::CHASE_PLAYER_EVENT, [this](bool on) { SetIsAlert(on); });
    escaped_ = platform::Bus::Listen(GameConstants::PLAYER_ESCAPED_A_COP_EVENT, [this] { OnPlayerEscaped(); });
}

void PoliceCommander::OnDisable() {
    chase_.Disconnect();
    escaped_.Disconnect();
}

void PoliceCommander::OnCarSpawned(platform::GameObject& car) {
    if (auto* cop = car.GetComponent<AIAdapter>()) AddCar(cop);
}

// A recycled car stays in policeCars; it just goes back to the traffic state, so the next chase
// commands it again.
void PoliceCommander::OnCarRecycled(platform::GameObject& car) {
    if (auto* cop = car.GetComponent<AIAdapter>()) cop->TakenBackByTraffic();
}

void PoliceCommander::SetIsAlert(bool value) {
    // Several cars may be touched during one chase, and each touch sends the event again. This
    // keeps chases_ from counting them and the siren from being restarted.
    if (value == isAlert_) return;
    isAlert_ = value;
    AudioManager* audio = AudioManager::Instance();
    if (value) {
        ++chases_;
        // Comes before the icon count below, since EnableChaseMode is what shows the icons.
        ChasePlayerCmd();
        if (audio) audio->PlayPoliceChaseAudio();
        int icons = 0;
        for (const auto& car : policeCars)
            if (const AIAdapter* cop = car.Get())
                if (const platform::MinimapIcon* icon = cop->minimapEntity.Get()) icons += icon->IsShown() ? 1 : 0;
        const platform::AudioSource* siren = audio ? audio->soundAudioSource.Get() : nullptr;
        const platform::Minimap* map = platform::Minimap::Active();
        Log::Info("Police: chase started with {} cars; siren {}, {} police icons on the minimap, alarm {}",
                  policeCars.size(), siren && siren->isPlaying() ? "on" : "off", icons,
                  map && map->alarmOn() ? "on" : "off");
        return;
    }
    Log::Info("Police: chase over");
    PatrolCmd();
    if (audio) audio->StopPoliceChaseAudio();
    // Not cancelled by a new chase: it clears the flag of every car whenever it runs.
    Ref<PoliceCommander> self(this);
    // The reference is tested when the delay ends, so nothing is called on a commander that has
    // gone by then.
    platform::Tweens::Delay(patrol2ChaseDuration, [self] {
        if (self) self->ActiveHarmable();
    }).SetTarget(this);
}

void PoliceCommander::ChasePlayerCmd() {
    for (const auto& car : policeCars)
        if (AIAdapter* cop = car.Get()) cop->EnableChaseMode();
}

void PoliceCommander::PatrolCmd() {
    for (const auto& car : policeCars)
        if (AIAdapter* cop = car.Get()) cop->EnablePatrol();
}

void PoliceCommander::AddCar(AIAdapter* car) {
    if (car) policeCars.emplace_back(car);
}

void PoliceCommander::RemoveCar(AIAdapter* car) {
    // Takes out the first match and leaves the order of the others; a car not in the list changes
    // nothing.
    const auto it = std::find_if(policeCars.begin(), policeCars.end(), [car](const Ref<AIAdapter>& r) { return r.Get() == car; });
    if (it != policeCars.end()) policeCars.erase(it);
}

// One car with the player in its zone is enough for false. Entries whose car is gone count as
// escaped from, and an empty list gives true.
bool PoliceCommander::IsPlayerEscapedSuccessful() const {
    return std::all_of(policeCars.begin(), policeCars.end(), [](const Ref<AIAdapter>& r) {
        const AIAdapter* cop = r.Get();
        return !cop || cop->IsPlayerEscaped();
    });
}

void PoliceCommander::ActiveHarmable() {
    for (const auto& car : policeCars)
        if (AIAdapter* cop = car.Get()) cop->SetIsHarmfulness(false);
}

void PoliceCommander::OnPlayerEscaped() {
    // Only a running chase pays: a car on its way back may lose sight of the
    // player too, and two cars may lose it in the same step.
    if (!isAlert_ || !IsPlayerEscapedSuccessful()) return;
    ++escapes_;
    Log::Info("Police: the player escaped; {} on the way", kEscapeReward);
    // Sent over the bus instead of calling SetIsAlert directly, so the end of a chase takes the
    // same path as its start.
    platform::Bus::Broadcast(GameConstants::CHASE_PLAYER_EVENT, false);
    FlyingCash::Pay(kEscapeReward);
}

}  // namespace game
