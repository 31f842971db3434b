#pragma once
// The only reader and writer of the player's saved progress. Each read goes
// to the save file with the default of its key, each write is committed at
// once; nothing is cached here.
#include <string_view>
#include <vector>

#include "game/catalogue/CarInfo.h"
#include "game/progress/DeformationForce.h"
#include "game/progress/PlayingMode.h"

namespace game {

class UserProgress {
public:
    // Money and selection. Every write broadcasts "m_change" with the new
    // balance, also when it did not change. Callers check prices themselves.
    static int Money();
    static void SetMoney(int value);
    static int SelectedVehicleID();
    static void SetSelectedVehicleID(int vehicleId);

    // Ownership; id 1 is owned by default (vehicle 1, rim 1 and paint 1 of
    // every vehicle). Defaults are computed, never written.
    static bool GetVehicleUnlocked(int vehicleId);
    static void SetVehicleUnlocked(int vehicleId, bool isUnlocked);
    static bool GetRimUnlocked(int vehicleId, int rimId);
    static void SetRimUnlocked(int vehicleId, int rimId, bool isUnlocked);
    static bool GetPaintUnlocked(int vehicleId, int paintId);
    static void SetPaintUnlocked(int vehicleId, int paintId, bool isUnlocked);

    // Upgrades: the number of steps bought, and the step index of each kind.
    static int GetVehicleStage(int vehicleId);
    static void SetVehicleStage(int vehicleId, int newStage);
    static int GetVehicleUnlockedSpeed(int vehicleId);
    static void SetVehicleUnlockedSpeed(int vehicleId, int unlockedIndex);
    static int GetVehicleUnlockedAcceleration(int vehicleId);
    static void SetVehicleUnlockedAcceleration(int vehicleId, int unlockedIndex);
    static int GetVehicleUnlockedHandling(int vehicleId);
    static void SetVehicleUnlockedHandling(int vehicleId, int unlockedIndex);
    static int GetVehicleUnlockedNitro(int vehicleId);
    static void SetVehicleUnlockedNitro(int vehicleId, int unlockedIndex);
    static int GetVehicleUnlockedIndex(int vehicleId, UpgradeKind kind);

    // The catalogue value at the stored step of each kind. A vehicle missing
    // from the catalogue or a step beyond its ladder is logged as an error;
    // the result is then 0 (no vehicle) or the nearest step that exists.
    static float GetVehicleTopSpeed(int vehicleId);
    static float GetVehicleAcceleration(int vehicleId);
    static float GetVehicleHandling(int vehicleId);
    static float GetVehicleNoS(int vehicleId);
    // Same lookup; false (and the error logged) when the vehicle is missing
    // or its ladder is empty, so callers can keep their own value instead.
    static bool TryGetVehicleStat(int vehicleId, UpgradeKind kind, float& value);
    // The step value of one catalogue car at its stored index of `kind`.
    static bool TryGetStepValue(const CarInfo& car, UpgradeKind kind, float& value);

    // Health 0..100 (the argument of SetHP is the new health).
    static int GetHP(int vehicleId);
    static void SetHP(int vehicleId, int damage);
    // Nitro charges: one count shared by every vehicle; the id selects nothing.
    static int GetNoSTimes(int vehicleId);
    static void SetNoSTimes(int vehicleId, int NoSTimes);
    static std::vector<DeformationForce> LoadAppliedDeformation(int vehicleId);
    static void SaveAppliedDeformation(int vehicleId, const std::vector<DeformationForce>& saves);

    // Cosmetics last applied in the garage.
    static int GetLastUsedRim(int vehicleId);
    static void SetLastUsedRim(int vehicleId, int rimId);
    static int GetLastUsedPaint(int vehicleId);
    static void SetLastUsedPaint(int vehicleId, int paintId);

    // Settings and purchases.
    static float SoundVolume();
    static void SetSoundVolume(float value);
    static float MusicVolume();
    static void SetMusicVolume(float value);
    static bool IsRemovedAds();
    static void SetIsRemovedAds(bool value);

    // Missions and records.
    static int SpeedMissionLevel();
    static void SetSpeedMissionLevel(int level);
    static int ParkingMissionLevel();
    static void SetParkingMissionLevel(int level);
    static int RampingMissionLevel();
    static void SetRampingMissionLevel(int level);
    static int TrialMissionLevel();
    static void SetTrialMissionLevel(int level);
    static int GetJumpMissionHighScore(int jumpMissionId);
    static void SetJumpMissionHighScore(int jumpMissionId, int newScore);
    static int BestDriftDistanceRecorder();
    static void SetBestDriftDistanceRecorder(int value);
    static int BestAirTimeRecorder();
    static void SetBestAirTimeRecorder(int value);

    // False while progress is not reaching the disk (a full disk, a save from
    // a newer game or another program); WhyNotSaved says why, for the player.
    static bool ProgressSaved();
    static std::string_view WhyNotSaved();

    // In memory only; no event when it changes (readers poll it).
    static game::PlayingMode PlayingMode();
    static void SetPlayingMode(game::PlayingMode mode);
};

}  // namespace game
