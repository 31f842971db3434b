// Speed-capture passes judged by ReceiveFreeReward against three levels of
// its own (100, 150 and 200 km/h), on a car whose speed the test sets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "game/driving/rewards/ReceiveFreeReward.h"
#include "game/driving/rewards/RewardType.h"
#include "game/driving/rewards/RewardsFixture.h"
#include "game/driving/rewards/SpeedCapture.h"
#include "game/missions/SpeedMission.h"
#include "game/progress/GameConstants.h"
#include "platform/bus/Bus.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

using namespace game;
using game::test::ContentDir;
using game::test::RewardsTest;
using platform::GameObject;

namespace {

// Fixture for speed passes. SetUp writes the three level files into a content directory of its
// own, starts the rewards fixture, lists the files in a SpeedMission and only then makes the car.
// Tests either call Capture through Pass or drive the car through a real trigger, then read the
// log, the message and the stored progress.
class SpeedGate : public RewardsTest {
protected:
    void SetUp() override {
        content = std::make_unique<ContentDir>("speed-capture");
        for (const char* t : {"ui/VFXManager", "ui/DollarNote", "ui/RewardMessages"}) CopyShipped(t);
        const int targets[] = {100, 150, 200};
        // Level n gets the target at index n - 1 and pays n thousand, so level 2 asks for 150 km/h
        // and pays 2000.
        for (int level = 1; level <= 3; ++level)
            content->Write("speed/L" + std::to_string(level) + ".json",
                           R"({"type": "SpeedCaptureMission", "level": )" + std::to_string(level) +
                               R"(, "targetSpeed": )" + std::to_string(targets[level - 1]) +
                               R"(, "rewardedCash": )" + std::to_string(level * 1000) + "}");
        // The files are written before the base fixture starts, so whatever it or the components
        // load from this directory is already there.
        RewardsTest::SetUp();
        auto* levels = GameObject::Create("SpeedMission")->AddComponent<SpeedMission>();
        for (int level = 1; level <= 3; ++level) levels->speedLevels.emplace_back("speed/L" + std::to_string(level));
        // The car comes last because a receiver has its level list as soon as MakeCar returns; one
        // made before the SpeedMission would miss the three levels.
        car = MakeCar("Car");
    }
    // Undoes SetUp in reverse: the base fixture goes down while the content directory still
    // exists.
    void TearDown() override {
        RewardsTest::TearDown();
        content.reset();
    }

    void CopyShipped(const std::string& name) const {
        std::ifstream in(std::filesystem::path(TARMAQ_CONTENT_DIR) / (name + ".json"));
        // The empty braces make the end-of-stream iterator, so the whole file is copied. A file
        // that can't be opened gives an empty copy here rather than a failure.
        content->Write(name + ".json", std::string(std::istreambuf_iterator<char>(in), {}));
    }
    // A car body that floats where it is put, moving as the test says.
    static ReceiveFreeReward* MakeCar(const std::string& name) {
        GameObject* go = GameObject::Create(name);
        // Without gravity the body keeps the height it was given and nothing adds to the velocity
        // a test sets.
        go->AddComponent<platform::Rigidbody>()->SetUseGravity(false);
        go->AddComponent<platform::BoxCollider>()->SetSize({1.8f, 0.6f, 4.f});
        auto* controller = go->AddComponent<platform::VehicleController>();
        controller->SetEnabled(false);  // no drive, no free-ride tracking: only its speed counts
        auto* receiver = go->AddComponent<ReceiveFreeReward>();
        receiver->carV3 = controller;
        return receiver;
    }
    void Pass(float kmh) {
        // Velocity is in metres a second, hence the division: 120 km/h becomes 33.3 m/s. The minus
        // only sets the direction, along -z; the logged speed is still positive.
        car->Car()->rigidbody()->SetVelocity({0.f, 0.f, -kmh / 3.6f});
        // The level is read afresh at each pass, so a pass that raised it changes the target of
        // the next one.
        car->Capture(RewardType::SPEED_EXEED, UserProgress::SpeedMissionLevel());
    }

    std::unique_ptr<ContentDir> content;
    // Not owned here: the component belongs to the GameObject that MakeCar created.
    ReceiveFreeReward* car = nullptr;
};

}  // namespace

TEST_F(SpeedGate, EachPassAtTheTargetPaysAndMovesTheLevelOnUntilTheLast) {
    ASSERT_EQ(car->speedMission.size(), 3u) << "taken from the scene's SpeedMission";
    struct Row {
        int levelBefore;
        float kmh;
        const char* shown;
        int paid, levelAfter;
        const char* line;
    };
    // Reaching the target pays, and also raises the level unless it is the last: 120 against 100
    // pays 1000 and gives level 2, while 210 against 200 pays 3000 and stays at 3. Level 7 is
    // judged by the third entry and stays stored as 7.
    const Row rows[] = {
        {1, 120.f, "120/100KMH", 1000, 2, "Free ride: speed capture 120.0 of 100 km/h, pays 1000"},
        {2, 140.f, "140/150KMH", 0, 2, "Free ride: speed capture 140.0 of 150 km/h"},
        {3, 210.f, "210/200KMH", 3000, 3, "Free ride: speed capture 210.0 of 200 km/h, pays 3000"},
        // A saved level past the list counts as the last.
        {7, 199.f, "199/200KMH", 0, 7, "Free ride: speed capture 199.0 of 200 km/h"},
        {7, 230.f, "230/200KMH", 3000, 7, "Free ride: speed capture 230.0 of 200 km/h, pays 3000"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kmh);
        // Each row sets its own level, so it doesn't depend on what the row before left: the third
        // starts at 3 although the second ends at 2.
        UserProgress::SetSpeedMissionLevel(r.levelBefore);
        const int money = UserProgress::Money();
        // Lines from earlier rows would otherwise satisfy this row's checks.
        log->Clear();
        Pass(r.kmh);
        // No frame has run since the pass, so the level must have been stored within Capture
        // itself.
        EXPECT_EQ(UserProgress::SpeedMissionLevel(), r.levelAfter) << "a new level is stored at once";
        EXPECT_TRUE(log->Has(r.line)) << (log->Lines().empty() ? "" : log->Lines().front().text);
        if (r.levelAfter != r.levelBefore) {
            EXPECT_TRUE(log->Has("Free ride: speed level " + std::to_string(r.levelAfter)));
        }
        const auto message = Shown("SpeedMessage");
        EXPECT_TRUE(message.shown());
        EXPECT_EQ(message.label(), "SPEED CAPTURE");
        EXPECT_EQ(message.value(), r.shown);

        // Money is checked at 1.9 s and again at 2.3 s after the pass, so a payment has to land
        // between the two. Rows that pay nothing must show the same sum at both.
        Seconds(1.9f);
        EXPECT_EQ(UserProgress::Money(), money) << "level 1 flies its notes, the last level waits 2 s";
        Seconds(0.4f);
        EXPECT_EQ(UserProgress::Money() - money, r.paid);
        Seconds(1.f);
    }
}

// The value 95.36 tells rounding down from rounding to nearest, which would show 95.4. The target
// appears without decimals when it is whole, as in 95.3/120KMH.
TEST_F(SpeedGate, ASpeedWithoutATargetReadsInKilometresAnHourRoundedDown) {
    // Nothing sends a target of 0 in this game, but the message knows the form.
    platform::Bus::Broadcast(GameConstants::PLAYER_SPEED_REWARD_EVENT, RewardType::SPEED_EXEED, 95.36f, 0.f);
    EXPECT_EQ(Shown("SpeedMessage").value(), "95.3KM/H");
    platform::Bus::Broadcast(GameConstants::PLAYER_SPEED_REWARD_EVENT, RewardType::SPEED_EXEED, 95.36f, 120.f);
    EXPECT_EQ(Shown("SpeedMessage").value(), "95.3/120KMH");
}

TEST_F(SpeedGate, TheGateTimesACarOnceAPassHoweverManyCollidersItHas) {
    GameObject* gate = GameObject::Create("SpeedGate");
    // The gate is 2 m deep, so it spans z from -21 to -19. The car starts at the origin with its
    // nose at -2 and touches the gate after 17 m, about half a second at 120 km/h.
    gate->transform().SetPosition({0.f, 0.f, -20.f});
    auto* trigger = gate->AddComponent<platform::BoxCollider>();
    trigger->SetSize({16.f, 6.f, 2.f});
    trigger->SetIsTrigger(true);
    gate->AddComponent<SpeedCapture>()->rewardType = RewardType::SPEED_EXEED;
    // A second body box, as the shipped cars have a cabin.
    car->gameObject().AddComponent<platform::BoxCollider>()->SetSize({1.4f, 0.5f, 2.f});
    // Something else through the gate is not timed.
    GameObject* crate = GameObject::Create("Crate");
    // At x = 3 the crate is clear of the car, whose side is at 0.9, yet inside the gate, which
    // reaches to x = 8. At 30 m/s it covers 45 m and so goes right through.
    crate->transform().SetPosition({3.f, 0.f, 0.f});
    crate->AddComponent<platform::Rigidbody>()->SetUseGravity(false);
    crate->AddComponent<platform::BoxCollider>()->SetSize({1.f, 1.f, 1.f});
    crate->GetComponent<platform::Rigidbody>()->SetVelocity({0.f, 0.f, -30.f});

    UserProgress::SetSpeedMissionLevel(1);
    car->Car()->rigidbody()->SetVelocity({0.f, 0.f, -120.f / 3.6f});
    Seconds(1.5f);  // 50 m: through the gate and out
    int passes = 0;
    // Adds one for each matching line, since starts_with gives a bool.
    for (const auto& l : log->Lines()) passes += l.text.starts_with("Free ride: speed capture");
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(UserProgress::SpeedMissionLevel(), 2);

    // Back through it: a second pass, judged at the new level.
    car->Car()->rigidbody()->SetVelocity({0.f, 0.f, 120.f / 3.6f});
    Seconds(1.5f);
    // The log isn't cleared between the passes, so the recount covers both and must give 2.
    passes = 0;
    for (const auto& l : log->Lines()) passes += l.text.starts_with("Free ride: speed capture");
    EXPECT_EQ(passes, 2);
    EXPECT_TRUE(log->Contains("of 150 km/h"));
}

TEST_F(SpeedGate, WithoutLevelsAPassDoesNothing) {
    // Has to come before MakeCar. The fixture's own car already holds its three levels, so a
    // second one is made with no SpeedMission to take them from.
    SpeedMission::Instance.Reset();
    ReceiveFreeReward* other = MakeCar("Other");
    EXPECT_TRUE(other->speedMission.empty());
    other->Capture(RewardType::SPEED_EXEED, 1);
    EXPECT_FALSE(Shown("SpeedMessage").shown());
    EXPECT_FALSE(log->Contains("Free ride: speed capture"));
}
