/*
 * Maps typed getters and setters for the player's progress onto the default save file. Values kept
 * per vehicle use a key composed from a prefix and the id, so the getter and setter of a value
 * must compose the same key. Defaults are supplied at the read, so changing one changes what a
 * player with nothing stored sees. An upgrade value takes two steps: the save gives a step index,
 * and the catalogue ladder turns it into a number. Only SetMoney broadcasts its change, and the
 * playing mode lives in g_mode, outside the save.
 */
#include "game/progress/UserProgress.h"

#include <algorithm>

#include "game/catalogue/CarInforMonitor.h"
#include "game/progress/GameConstants.h"
#include "platform/bus/Bus.h"
#include "platform/core/Log.h"
#include "platform/save/SaveFile.h"

namespace game {
namespace {

using GC = GameConstants;

platform::SaveFile& Save() { return platform::SaveFile::Default(); }

game::PlayingMode g_mode = game::PlayingMode::OpenWorldMode;

// Catalogue cars read their ownership from here.
[[maybe_unused]] const bool g_ownershipInstalled = [] {
    // The bool exists only so that this lambda runs during static initialisation. It hands over
    // the addresses of the two functions and calls neither, so the save file is not touched this
    // early.
    CarInfo::SetOwnershipStore(&UserProgress::GetVehicleUnlocked, &UserProgress::SetVehicleUnlocked);
    return true;
}();

// The setters below name these keys directly, so a key changed here must be changed there too.
// With no default label a compiler can warn about a kind without a case; until it gets one, such a
// kind would share the nitro key.
std::string_view IndexKey(UpgradeKind kind) {
    switch (kind) {
        case UpgradeKind::Speed: return GC::VEHICLE_SPEED;
        case UpgradeKind::Acceleration: return GC::VEHICLE_ACCELERATION;
        case UpgradeKind::Handling: return GC::VEHICLE_HANDLING;
        case UpgradeKind::Nitro: break;
    }
    return GC::VEHICLE_NITRO;
}

// A missing vehicle and an empty ladder both give 0, which the caller cannot tell from a real 0;
// TryGetVehicleStat keeps them apart.
float StatOrZero(int vehicleId, UpgradeKind kind) {
    float v = 0.f;
    return UserProgress::TryGetVehicleStat(vehicleId, kind, v) ? v : 0.f;
}

}  // namespace

// ---- money and selection ---------------------------------------------

int UserProgress::Money() { return Save().GetInt(GC::USER_MONEY, GC::USER_DEFAULT_MONEY); }

void UserProgress::SetMoney(int value) {
    // Stored before the broadcast, so a listener that calls Money() already reads the new balance.
    // The value is not checked, and a negative one is stored as it is.
    Save().SetInt(GC::USER_MONEY, value);
    platform::Bus::Broadcast(GC::MONEY_CHANGED_EVENT, value);
}

int UserProgress::SelectedVehicleID() { return Save().GetInt(GC::SELECTED_VEHICLE_ID, GC::DEFAULT_VEHICLE_ID); }
void UserProgress::SetSelectedVehicleID(int vehicleId) { Save().SetInt(GC::SELECTED_VEHICLE_ID, vehicleId); }

// ---- ownership ---------------------------------------------------------

bool UserProgress::GetVehicleUnlocked(int vehicleId) {
    // With nothing stored, vehicle 1 is owned and vehicle 2 is not. A stored value wins over the
    // default, so storing false for vehicle 1 locks it.
    return Save().GetBool(GC::Key(GC::UNLOCKED_VEHICLE, vehicleId), vehicleId == GC::DEFAULT_VEHICLE_ID);
}
void UserProgress::SetVehicleUnlocked(int vehicleId, bool isUnlocked) {
    Save().SetBool(GC::Key(GC::UNLOCKED_VEHICLE, vehicleId), isUnlocked);
}

bool UserProgress::GetRimUnlocked(int vehicleId, int rimId) {
    // The default looks at the rim id alone, so rim 1 counts as unlocked even on a vehicle the
    // player does not own.
    return Save().GetBool(GC::Key(GC::UNLOCKED_RIM, vehicleId, rimId), rimId == GC::DEFAULT_RIM_ID);
}
void UserProgress::SetRimUnlocked(int vehicleId, int rimId, bool isUnlocked) {
    Save().SetBool(GC::Key(GC::UNLOCKED_RIM, vehicleId, rimId), isUnlocked);
}

bool UserProgress::GetPaintUnlocked(int vehicleId, int paintId) {
    // Paint keys shift the vehicle id and carry no prefix, so the read and the write must both go
    // through PaintKey, not Key.
    return Save().GetBool(GC::PaintKey(vehicleId, paintId), paintId == GC::DEFAULT_PAINT_ID);
}
void UserProgress::SetPaintUnlocked(int vehicleId, int paintId, bool isUnlocked) {
    Save().SetBool(GC::PaintKey(vehicleId, paintId), isUnlocked);
}

// ---- upgrades ----------------------------------------------------------

int UserProgress::GetVehicleStage(int vehicleId) { return Save().GetInt(GC::Key(GC::VEHICLE_STAGE, vehicleId), 0); }
// The stage is stored apart from the four step indices. Writing one leaves the others alone, so
// whoever sells an upgrade must update both.
void UserProgress::SetVehicleStage(int vehicleId, int newStage) {
    Save().SetInt(GC::Key(GC::VEHICLE_STAGE, vehicleId), newStage);
}

// Returns the stored index unchecked, which may lie outside the car's ladder; TryGetStepValue does
// the clamping.
int UserProgress::GetVehicleUnlockedIndex(int vehicleId, UpgradeKind kind) {
    return Save().GetInt(GC::Key(IndexKey(kind), vehicleId), 0);
}

int UserProgress::GetVehicleUnlockedSpeed(int vehicleId) { return GetVehicleUnlockedIndex(vehicleId, UpgradeKind::Speed); }
void UserProgress::SetVehicleUnlockedSpeed(int vehicleId, int unlockedIndex) {
    Save().SetInt(GC::Key(GC::VEHICLE_SPEED, vehicleId), unlockedIndex);
}
int UserProgress::GetVehicleUnlockedAcceleration(int vehicleId) {
    return GetVehicleUnlockedIndex(vehicleId, UpgradeKind::Acceleration);
}
void UserProgress::SetVehicleUnlockedAcceleration(int vehicleId, int unlockedIndex) {
    Save().SetInt(GC::Key(GC::VEHICLE_ACCELERATION, vehicleId), unlockedIndex);
}
int UserProgress::GetVehicleUnlockedHandling(int vehicleId) {
    return GetVehicleUnlockedIndex(vehicleId, UpgradeKind::Handling);
}
void UserProgress::SetVehicleUnlockedHandling(int vehicleId, int unlockedIndex) {
    Save().SetInt(GC::Key(GC::VEHICLE_HANDLING, vehicleId), unlockedIndex);
}
int UserProgress::GetVehicleUnlockedNitro(int vehicleId) { return GetVehicleUnlockedIndex(vehicleId, UpgradeKind::Nitro); }
void UserProgress::SetVehicleUnlockedNitro(int vehicleId, int unlockedIndex) {
    Save().SetInt(GC::Key(GC::VEHICLE_NITRO, vehicleId), unlockedIndex);
}

bool UserProgress::TryGetStepValue(const CarInfo& car, UpgradeKind kind, float& value) {
    const std::vector<PairValue>& ladder = car.Ladder(kind);
    const int index = GetVehicleUnlockedIndex(car.id, kind);
    // This test must come before the clamp: an empty ladder would make last -1, and std::clamp is
    // undefined when its upper bound is below its lower one. On this path value is left untouched.
    if (ladder.empty()) {
        platform::Log::Error("Vehicle {} has no {} steps in the catalogue", car.id, CarInfo::UpgradeKindName(kind));
        return false;
    }
    const int last = static_cast<int>(ladder.size()) - 1;
    // With 4 steps last is 3, so a stored 7 is logged and read as step 3, and a stored -1 as step
    // 0. The result still counts as found. The save is not corrected, so the error is logged again
    // at each read until a valid index is stored.
    if (index < 0 || index > last) {
        platform::Log::Error("Vehicle {}: stored {} step {} is outside its {} steps; using step {}", car.id,
                             CarInfo::UpgradeKindName(kind), index, ladder.size(), std::clamp(index, 0, last));
    }
    value = ladder[static_cast<size_t>(std::clamp(index, 0, last))].value;
    return true;
}

bool UserProgress::TryGetVehicleStat(int vehicleId, UpgradeKind kind, float& value) {
    const CarInforMonitor* catalogue = CarInforMonitor::Instance();
    // A catalogue that does not exist yet is treated like an unknown vehicle: same error, same
    // false, value untouched.
    const CarInfo* car = catalogue ? catalogue->FindCar(vehicleId) : nullptr;
    if (!car) {
        platform::Log::Error("Vehicle {} is not in the catalogue; no {} value", vehicleId,
                             CarInfo::UpgradeKindName(kind));
        return false;
    }
    return TryGetStepValue(*car, kind, value);
}

float UserProgress::GetVehicleTopSpeed(int vehicleId) { return StatOrZero(vehicleId, UpgradeKind::Speed); }
float UserProgress::GetVehicleAcceleration(int vehicleId) { return StatOrZero(vehicleId, UpgradeKind::Acceleration); }
float UserProgress::GetVehicleHandling(int vehicleId) { return StatOrZero(vehicleId, UpgradeKind::Handling); }
float UserProgress::GetVehicleNoS(int vehicleId) { return StatOrZero(vehicleId, UpgradeKind::Nitro); }

// ---- health, nitro and dents ---------------------------------------------

int UserProgress::GetHP(int vehicleId) { return Save().GetInt(GC::Key(GC::VEHICLE_DAMAGE, vehicleId), GC::DEFAULT_DAMAGE); }
// Stored as passed, with no clamping, so the caller keeps it within range.
void UserProgress::SetHP(int vehicleId, int damage) { Save().SetInt(GC::Key(GC::VEHICLE_DAMAGE, vehicleId), damage); }

int UserProgress::GetNoSTimes(int) { return Save().GetInt(GC::VEHICLE_NOS_TIMES, GC::DEFAULT_NOS_TIMES); }
// The id is unnamed because it is unused: charges set for vehicle 2 are what vehicle 5 reads as
// well.
void UserProgress::SetNoSTimes(int, int NoSTimes) { Save().SetInt(GC::VEHICLE_NOS_TIMES, NoSTimes); }

std::vector<DeformationForce> UserProgress::LoadAppliedDeformation(int vehicleId) {
    return Save().GetRecords<DeformationForce>(GC::Key(GC::APLLY_DEFORMATION_ID, vehicleId));
}
void UserProgress::SaveAppliedDeformation(int vehicleId, const std::vector<DeformationForce>& saves) {
    Save().SetRecords(GC::Key(GC::APLLY_DEFORMATION_ID, vehicleId), saves);
}

// ---- cosmetics -----------------------------------------------------------

int UserProgress::GetLastUsedRim(int vehicleId) {
    return Save().GetInt(GC::Key(GC::LAST_USE_RIM_ID, vehicleId), GC::DEFAULT_RIM_ID);
}
void UserProgress::SetLastUsedRim(int vehicleId, int rimId) { Save().SetInt(GC::Key(GC::LAST_USE_RIM_ID, vehicleId), rimId); }
int UserProgress::GetLastUsedPaint(int vehicleId) {
    return Save().GetInt(GC::Key(GC::LAST_USE_PAINT_ID, vehicleId), GC::DEFAULT_PAINT_ID);
}
void UserProgress::SetLastUsedPaint(int vehicleId, int paintId) {
    Save().SetInt(GC::Key(GC::LAST_USE_PAINT_ID, vehicleId), paintId);
}

// ---- settings and purchases ------------------------------------------------

float UserProgress::SoundVolume() { return Save().GetFloat(GC::USER_SOUND_SETTINGS, 1.f); }
// Not clamped; until a volume is stored, sound and music both read as 1.
void UserProgress::SetSoundVolume(float value) { Save().SetFloat(GC::USER_SOUND_SETTINGS, value); }
float UserProgress::MusicVolume() { return Save().GetFloat(GC::USER_MUSIC_SETTINGS, 1.f); }
void UserProgress::SetMusicVolume(float value) { Save().SetFloat(GC::USER_MUSIC_SETTINGS, value); }
bool UserProgress::IsRemovedAds() { return Save().GetBool(GC::REMOVED_ADS, false); }
void UserProgress::SetIsRemovedAds(bool value) { Save().SetBool(GC::REMOVED_ADS, value); }

// ---- missions and records --------------------------------------------------

int UserProgress::SpeedMissionLevel() { return Save().GetInt(GC::SPEED_MISSION_LEVEL, 1); }
void UserProgress::SetSpeedMissionLevel(int level) { Save().SetInt(GC::SPEED_MISSION_LEVEL, level); }
// Mission levels count from 1, so a player with nothing stored starts at level 1. The setters take
// any number; raising the level after a win is worked out by the caller.
int UserProgress::ParkingMissionLevel() { return Save().GetInt(GC::PARKING_MISSION_LEVEL, 1); }
void UserProgress::SetParkingMissionLevel(int level) { Save().SetInt(GC::PARKING_MISSION_LEVEL, level); }
int UserProgress::RampingMissionLevel() { return Save().GetInt(GC::RAMPING_MISSION_LEVEL, 1); }
void UserProgress::SetRampingMissionLevel(int level) { Save().SetInt(GC::RAMPING_MISSION_LEVEL, level); }
int UserProgress::TrialMissionLevel() { return Save().GetInt(GC::TRIAL_MISSION_LEVEL, 1); }
void UserProgress::SetTrialMissionLevel(int level) { Save().SetInt(GC::TRIAL_MISSION_LEVEL, level); }

int UserProgress::GetJumpMissionHighScore(int jumpMissionId) {
    // The key prefix speaks of a level, but the value is a score, one for each mission id, and 0
    // means none yet.
    return Save().GetInt(GC::Key(GC::JUMPING_MISSION_LEVEL, jumpMissionId), 0);
}
void UserProgress::SetJumpMissionHighScore(int jumpMissionId, int newScore) {
    // Does not compare with the old score: storing 50 over 80 leaves 50, so the caller must check
    // first. The drift and air time records below work the same way.
    Save().SetInt(GC::Key(GC::JUMPING_MISSION_LEVEL, jumpMissionId), newScore);
}

int UserProgress::BestDriftDistanceRecorder() { return Save().GetInt(GC::BEST_DRIFT_DISTANCE, 0); }
void UserProgress::SetBestDriftDistanceRecorder(int value) { Save().SetInt(GC::BEST_DRIFT_DISTANCE, value); }
int UserProgress::BestAirTimeRecorder() { return Save().GetInt(GC::BEST_AIR_TIME, 0); }
void UserProgress::SetBestAirTimeRecorder(int value) { Save().SetInt(GC::BEST_AIR_TIME, value); }

bool UserProgress::ProgressSaved() { return Save().Saving(); }
// The view refers to text this class does not own, so copy it if it has to be kept.
std::string_view UserProgress::WhyNotSaved() { return Save().NotSavingReason(); }

game::PlayingMode UserProgress::PlayingMode() { return g_mode; }
// In the parameter list the plain name PlayingMode means the member function, so the enum has to
// be written with its namespace.
void UserProgress::SetPlayingMode(game::PlayingMode mode) { g_mode = mode; }

}  // namespace game
