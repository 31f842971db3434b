/*
 * Checks the player's saved progress: defaults on an empty save, the key each value is stored
 * under, the balance broadcast, and the statistics worked out from stored upgrade steps. Values go
 * in through the static setters and are read back through the getters, while the save's key list
 * shows what was really written. The statistics also need the vehicle catalogue, so bad indices
 * and a missing catalogue are tested through the logged errors and the fallback values. The last
 * tests cover dents as a whole list and values read after the save is reopened.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/progress/GameConstants.h"
#include "game/progress/UserProgress.h"
#include "platform/bus/Bus.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "game/support/GameTestSupport.h"

using namespace game;
using platform::Bus;
using platform::LogCapture;

namespace {
// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class UserProgressTest : public test::ProgressTest {};
}  // namespace

TEST_F(UserProgressTest, FirstStartDefaultsAreComputedAndNothingIsWritten) {
    EXPECT_EQ(UserProgress::Money(), 0);
    EXPECT_EQ(UserProgress::SelectedVehicleID(), 1);
    EXPECT_TRUE(UserProgress::GetVehicleUnlocked(1));
    EXPECT_FALSE(UserProgress::GetVehicleUnlocked(2));
    // Rim 1 and paint 1 count as owned on a vehicle without any record, while item 2 does not.
    EXPECT_TRUE(UserProgress::GetRimUnlocked(5, 1));
    EXPECT_FALSE(UserProgress::GetRimUnlocked(5, 2));
    EXPECT_TRUE(UserProgress::GetPaintUnlocked(5, 1));
    EXPECT_FALSE(UserProgress::GetPaintUnlocked(5, 2));
    // Two different ids show that these defaults do not depend on the vehicle.
    for (int id : {1, 7}) {
        EXPECT_EQ(UserProgress::GetVehicleStage(id), 0);
        EXPECT_EQ(UserProgress::GetVehicleUnlockedSpeed(id), 0);
        EXPECT_EQ(UserProgress::GetVehicleUnlockedAcceleration(id), 0);
        EXPECT_EQ(UserProgress::GetVehicleUnlockedHandling(id), 0);
        EXPECT_EQ(UserProgress::GetVehicleUnlockedNitro(id), 0);
        EXPECT_EQ(UserProgress::GetHP(id), 100);
        EXPECT_EQ(UserProgress::GetLastUsedRim(id), 1);
        EXPECT_EQ(UserProgress::GetLastUsedPaint(id), 1);
        EXPECT_TRUE(UserProgress::LoadAppliedDeformation(id).empty());
    }
    EXPECT_EQ(UserProgress::GetNoSTimes(1), 2);
    EXPECT_FLOAT_EQ(UserProgress::SoundVolume(), 1.f);
    EXPECT_FLOAT_EQ(UserProgress::MusicVolume(), 1.f);
    EXPECT_FALSE(UserProgress::IsRemovedAds());
    EXPECT_EQ(UserProgress::SpeedMissionLevel(), 1);
    EXPECT_EQ(UserProgress::ParkingMissionLevel(), 1);
    EXPECT_EQ(UserProgress::RampingMissionLevel(), 1);
    EXPECT_EQ(UserProgress::TrialMissionLevel(), 1);
    EXPECT_EQ(UserProgress::GetJumpMissionHighScore(3), 0);
    EXPECT_EQ(UserProgress::BestDriftDistanceRecorder(), 0);
    EXPECT_EQ(UserProgress::BestAirTimeRecorder(), 0);
    EXPECT_EQ(UserProgress::PlayingMode(), PlayingMode::OpenWorldMode);
    // Comes last so that it covers the getters above: reading a default must not store it, or a
    // later change of default would not reach existing saves.
    EXPECT_TRUE(Save().Keys().empty());
}

// Each write lands under exactly its documented key, and reads back.
TEST_F(UserProgressTest, EveryWriteUsesItsKey) {
    // One row per stored value: the exact key, a write, and a check through the getter. A changed
    // key would orphan values in existing saves, so the names are fixed here as text.
    struct Case {
        std::string key;
        std::function<void()> write;
        std::function<bool()> readsBack;
    };
    using U = UserProgress;
    // Each row writes a value that differs from the default, so a lost write cannot read back as
    // correct; that is why vehicle 1 is locked instead of unlocked. Paint keys hold the vehicle id
    // plus one: vehicle 3, paint 2 gives "4_2", and vehicle 10, paint 12 gives "11_12". The nitro
    // charge key carries no id at all.
    const std::vector<Case> cases = {
        {"user_money_", [] { U::SetMoney(250); }, [] { return U::Money() == 250; }},
        {"unlock_vehicle_3", [] { U::SetVehicleUnlocked(3, true); }, [] { return U::GetVehicleUnlocked(3); }},
        {"unlock_vehicle_1", [] { U::SetVehicleUnlocked(1, false); }, [] { return !U::GetVehicleUnlocked(1); }},
        {"unlock_rim_3_2", [] { U::SetRimUnlocked(3, 2, true); }, [] { return U::GetRimUnlocked(3, 2); }},
        {"4_2", [] { U::SetPaintUnlocked(3, 2, true); }, [] { return U::GetPaintUnlocked(3, 2); }},
        {"11_12", [] { U::SetPaintUnlocked(10, 12, true); }, [] { return U::GetPaintUnlocked(10, 12); }},
        {"vehicle_stage_3", [] { U::SetVehicleStage(3, 5); }, [] { return U::GetVehicleStage(3) == 5; }},
        {"vehicle_speed_3", [] { U::SetVehicleUnlockedSpeed(3, 2); }, [] { return U::GetVehicleUnlockedSpeed(3) == 2; }},
        {"vehicle_acceleration_3", [] { U::SetVehicleUnlockedAcceleration(3, 1); },
         [] { return U::GetVehicleUnlockedAcceleration(3) == 1; }},
        {"vehicle_handling_3", [] { U::SetVehicleUnlockedHandling(3, 1); },
         [] { return U::GetVehicleUnlockedHandling(3) == 1; }},
        {"vehicle_nitro_3", [] { U::SetVehicleUnlockedNitro(3, 1); }, [] { return U::GetVehicleUnlockedNitro(3) == 1; }},
        {"vehicle_damage_3", [] { U::SetHP(3, 42); }, [] { return U::GetHP(3) == 42; }},
        {"vehicle_NoS_t_", [] { U::SetNoSTimes(3, 5); }, [] { return U::GetNoSTimes(3) == 5; }},
        {"lused_id_r_3", [] { U::SetLastUsedRim(3, 4); }, [] { return U::GetLastUsedRim(3) == 4; }},
        {"lused_id_p_3", [] { U::SetLastUsedPaint(3, 2); }, [] { return U::GetLastUsedPaint(3) == 2; }},
        {"deform_id_3", [] { U::SaveAppliedDeformation(3, {DeformationForce{}}); },
         [] { return U::LoadAppliedDeformation(3).size() == 1; }},
        {"a_sound", [] { U::SetSoundVolume(0.25f); }, [] { return U::SoundVolume() == 0.25f; }},
        {"a_music", [] { U::SetMusicVolume(0.5f); }, [] { return U::MusicVolume() == 0.5f; }},
        {"IAP_rmads", [] { U::SetIsRemovedAds(true); }, [] { return U::IsRemovedAds(); }},
        {"spd_mission_lv", [] { U::SetSpeedMissionLevel(4); }, [] { return U::SpeedMissionLevel() == 4; }},
        {"parking_lv", [] { U::SetParkingMissionLevel(6); }, [] { return U::ParkingMissionLevel() == 6; }},
        {"ramping_lv", [] { U::SetRampingMissionLevel(7); }, [] { return U::RampingMissionLevel() == 7; }},
        {"trial_lv", [] { U::SetTrialMissionLevel(8); }, [] { return U::TrialMissionLevel() == 8; }},
        {"jump_m_lv_2", [] { U::SetJumpMissionHighScore(2, 900); }, [] { return U::GetJumpMissionHighScore(2) == 900; }},
        {"drift_distance", [] { U::SetBestDriftDistanceRecorder(120); },
         [] { return U::BestDriftDistanceRecorder() == 120; }},
        {"air_time", [] { U::SetBestAirTimeRecorder(35); }, [] { return U::BestAirTimeRecorder() == 35; }},
        {std::string(GameConstants::SELECTED_VEHICLE_ID), [] { U::SetSelectedVehicleID(4); },
         [] { return U::SelectedVehicleID() == 4; }},
    };
    for (const Case& c : cases) {
        // Adds the key to any failure message, as the loop runs the same checks for every row.
        SCOPED_TRACE(c.key);
        // Emptied before each row, so the key list afterwards holds this row's write and nothing
        // else.
        Save().DeleteAll();
        c.write();
        // Compares the whole list, so a write that also touches a second key fails as well as one
        // that uses the wrong key.
        EXPECT_EQ(Save().Keys(), std::vector<std::string>{c.key});
        EXPECT_TRUE(c.readsBack());
    }
}

TEST_F(UserProgressTest, OwnershipOfOneIdDoesNotLeakToAnother) {
    UserProgress::SetPaintUnlocked(3, 2, true);
    // The stored key is "4_2" and vehicle 2 looks up "3_2"; the offset must be the same in the
    // setter and the getter, or paints would move to a neighbouring vehicle.
    EXPECT_FALSE(UserProgress::GetPaintUnlocked(2, 2));
    EXPECT_FALSE(UserProgress::GetPaintUnlocked(3, 3));
    EXPECT_FALSE(UserProgress::GetRimUnlocked(3, 2));
    // Without the separator both rims would share the digits 112, and owning one would unlock the
    // other.
    UserProgress::SetRimUnlocked(1, 12, true);
    EXPECT_FALSE(UserProgress::GetRimUnlocked(11, 2));  // "unlock_rim_1_12" vs "unlock_rim_11_2"
}

// Written through vehicle 4 and read through 1 and 8. The default is 2, so reading 0 shows that
// the write reached them all.
TEST_F(UserProgressTest, NitroChargesAreOneCountForEveryVehicle) {
    UserProgress::SetNoSTimes(4, 0);
    EXPECT_EQ(UserProgress::GetNoSTimes(1), 0);
    EXPECT_EQ(UserProgress::GetNoSTimes(8), 0);
}

TEST_F(UserProgressTest, EveryMoneyWriteAnnouncesTheStoredBalance) {
    std::vector<int> heard;
    // Filled by asking for the stored balance inside the listener. It matches the announced
    // amounts only if the value is saved before the event is sent, which listeners that re-read
    // the balance rely on.
    std::vector<int> storedWhenHeard;
    platform::World world;
    // Declared after the two vectors it fills, so it is destroyed before them.
    const platform::Connection announced = Bus::Listen(GameConstants::MONEY_CHANGED_EVENT, [&](int money) {
        heard.push_back(money);
        storedWhenHeard.push_back(UserProgress::Money());
    });
    UserProgress::SetMoney(500);
    UserProgress::SetMoney(500);  // unchanged: still announced
    UserProgress::SetMoney(UserProgress::Money() - 200);
    UserProgress::SetMoney(0);
    // Four writes give four events, in order; the third is 500 less 200.
    EXPECT_EQ(heard, (std::vector<int>{500, 500, 300, 0}));
    EXPECT_EQ(storedWhenHeard, heard);
}

// The same vehicle gets different numbers for the two parts, so a shared key would show up as one
// overwriting the other.
TEST_F(UserProgressTest, LastUsedRimAndPaintAreKeptApart) {
    UserProgress::SetLastUsedRim(2, 3);
    UserProgress::SetLastUsedPaint(2, 2);
    EXPECT_EQ(UserProgress::GetLastUsedRim(2), 3);
    EXPECT_EQ(UserProgress::GetLastUsedPaint(2), 2);
}

// What is stored is an index into the vehicle's list of steps, not the statistic itself. The index
// counts from 0, so 2 picks the third speed step.
TEST_F(UserProgressTest, DerivedStatisticsReadTheStepAtTheStoredIndex) {
    UserProgress::SetVehicleUnlockedSpeed(1, 2);
    UserProgress::SetVehicleUnlockedAcceleration(1, 1);
    UserProgress::SetVehicleUnlockedHandling(1, 1);
    LogCapture log;
    EXPECT_FLOAT_EQ(UserProgress::GetVehicleTopSpeed(1), 140.f);
    EXPECT_FLOAT_EQ(UserProgress::GetVehicleAcceleration(1), 800.f);
    EXPECT_FLOAT_EQ(UserProgress::GetVehicleHandling(1), 35.f);
    // No nitro index was written, so this reads the step at index 0.
    EXPECT_FLOAT_EQ(UserProgress::GetVehicleNoS(1), 1.5f);
    // Vehicle 2 has no stored index and stays on its first step, although vehicle 1 has been
    // upgraded.
    EXPECT_FLOAT_EQ(UserProgress::GetVehicleTopSpeed(2), 150.f);  // indices are per vehicle
    EXPECT_EQ(log.CountErrors(), 0);
}

TEST_F(UserProgressTest, DerivedStatisticsReportBadDataWithASafeResult) {
    LogCapture log;
    // An unknown vehicle yields 0 and a logged error.
    EXPECT_FLOAT_EQ(UserProgress::GetVehicleTopSpeed(9), 0.f);
    EXPECT_TRUE(log.HasError("Vehicle 9 is not in the catalogue; no speed value"));

    // Cleared before each case, so an error left from the previous one cannot satisfy the next
    // check.
    log.Clear();
    UserProgress::SetVehicleUnlockedSpeed(2, 5);  // car 2 has two speed steps
    // Index 5 falls back to the last valid one, 1, which gives 170; falling back to the first step
    // would give 150.
    EXPECT_FLOAT_EQ(UserProgress::GetVehicleTopSpeed(2), 170.f);
    EXPECT_TRUE(log.HasError("Vehicle 2: stored speed step 5 is outside its 2 steps; using step 1"));

    log.Clear();
    // A negative index is out of range too, and must be reported exactly once.
    UserProgress::SetVehicleUnlockedNitro(2, -1);
    EXPECT_FLOAT_EQ(UserProgress::GetVehicleNoS(2), 1.5f);
    EXPECT_EQ(log.CountErrors(), 1);

    log.Clear();
    // The loaded catalogue is dropped and the content folder then replaced by an empty one, so the
    // lookup finds nothing in memory or on disk. This case comes last because it removes the data
    // the others need.
    CarInforMonitor::SetInstance(nullptr);
    test::ContentDir empty("no-catalogue");  // no catalogue asset to load
    EXPECT_FLOAT_EQ(UserProgress::GetVehicleHandling(1), 0.f);
    EXPECT_TRUE(log.HasError("Vehicle 1 is not in the catalogue; no handling value"));
}

// Uses one dent with every field filled and one with little more than defaults, so both a full and
// an empty list of contact points go through the save, and the order of the dents is kept.
TEST_F(UserProgressTest, DentsRoundTripWhole) {
    DeformationForce a;
    a.carPos = {1.f, 2.f, 3.f};
    a.carRot = platform::QuatFromEuler({0.f, 90.f, 0.f});
    a.impulse = 1234.5f;
    a.contactPoints = {{0.5f, 0.f, -1.f}, {0.25f, 0.1f, -1.2f}};
    DeformationForce b;
    b.impulse = 10.f;
    UserProgress::SaveAppliedDeformation(2, {a, b});
    const auto loaded = UserProgress::LoadAppliedDeformation(2);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].carPos, a.carPos);
    // Compared with a tolerance, unlike the other fields. The product must be near +1, so the
    // stored rotation keeps its sign too.
    EXPECT_NEAR(glm::dot(loaded[0].carRot, a.carRot), 1.f, 1e-6f);
    EXPECT_EQ(loaded[0].impulse, a.impulse);
    EXPECT_EQ(loaded[0].contactPoints, a.contactPoints);
    EXPECT_EQ(loaded[1], b);
    // Saving an empty list replaces the old one; it must not be taken as nothing to save.
    UserProgress::SaveAppliedDeformation(2, {});  // a reset clears the dents
    EXPECT_TRUE(UserProgress::LoadAppliedDeformation(2).empty());
}

TEST_F(UserProgressTest, ProgressSurvivesARestartOfTheGame) {
    UserProgress::SetMoney(1500);
    UserProgress::SetSelectedVehicleID(3);
    UserProgress::SetVehicleUnlocked(3, true);
    UserProgress::SetHP(3, 61);
    UserProgress::SetPlayingMode(PlayingMode::MissionMode);
    // Opening the save again at the same path stands in for a restart, so the values below have to
    // come from the reopened file.
    platform::SaveFile::OpenDefault(dir_ / "save.db");
    EXPECT_EQ(UserProgress::Money(), 1500);
    EXPECT_EQ(UserProgress::SelectedVehicleID(), 3);
    EXPECT_TRUE(UserProgress::GetVehicleUnlocked(3));
    EXPECT_EQ(UserProgress::GetHP(3), 61);
}
