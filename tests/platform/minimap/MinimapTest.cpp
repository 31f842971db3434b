// What the minimap shows: roads and icons around its target, each icon and
// the whole map shown or hidden, and the alarm border.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/minimap/Minimap.h"
#include "platform/minimap/MinimapIcon.h"
#include "platform/traffic/LaneContainer.h"

using namespace platform;

namespace {

class MinimapTest : public ::testing::Test {
protected:
    void SetUp() override {
        map = GameObject::Create("Minimap")->AddComponent<Minimap>();
        player = GameObject::Create("player");
        map->SetTarget(&player->transform());
        map->worldRadius = 100.f;
    }
    // A 200 x 200 pixel map at (20, 20): 1 pixel per metre.
    void Build() { map->Build({20.f, 20.f, 200.f, 200.f}); }
    MinimapIcon* Icon(const std::string& name, const Vec3& at, const Color& c) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(at);
        auto* icon = go->AddComponent<MinimapIcon>();
        icon->color = c;
        return icon;
    }
    int MarksOf(const Color& c) const {
        int n = 0;
        for (const auto& m : map->marks()) n += m.color == c;
        return n;
    }
    const Minimap::Mark* MarkOf(const Color& c) const {
        for (const auto& m : map->marks())
            if (m.color == c) return &m;
        return nullptr;
    }
    void Frames(float seconds) { world.Step(static_cast<int>(seconds * 60.f + 0.5f), 1.f / 60.f); }

    World world;
    Minimap* map = nullptr;
    GameObject* player = nullptr;
};

const Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1};

}  // namespace

TEST_F(MinimapTest, IconsCanBeShownAndHiddenOneByOne) {
    MinimapIcon* zone = Icon("zone", {30, 0, -40}, kBlue);
    MinimapIcon* police = Icon("police", {-20, 0, 10}, kRed);
    police->Hide();  // police icons wait for a chase
    Build();
    EXPECT_EQ(MarksOf(kBlue), 1);
    EXPECT_EQ(MarksOf(kRed), 0);

    police->Show();
    zone->Hide();
    Build();
    EXPECT_EQ(MarksOf(kBlue), 0);
    ASSERT_EQ(MarksOf(kRed), 1);
    EXPECT_TRUE(police->IsShown());
    EXPECT_FALSE(zone->IsShown());

    // A deactivated object has no icon, whatever its switch says; it comes
    // back with the object.
    zone->Show();
    zone->gameObject().SetActive(false);
    Build();
    EXPECT_EQ(MarksOf(kBlue), 0);
    zone->gameObject().SetActive(true);
    Build();
    EXPECT_EQ(MarksOf(kBlue), 1);

    // The player's arrow is always there, on top.
    ASSERT_FALSE(map->marks().empty());
    EXPECT_EQ(map->marks().back().shape, MinimapShape::Arrow);
    EXPECT_EQ(map->marks().back().centre, Vec2(120.f, 120.f));
}

TEST_F(MinimapTest, IconsSitWhereTheirObjectsAreAroundTheTarget) {
    player->transform().SetPosition({500, 0, 500});
    MinimapIcon* ahead = Icon("ahead", {500, 0, 450}, kBlue);  // 50 m north
    Icon("far", {500, 0, 300}, kRed);                          // out of range
    map->rotateWithTarget = true;

    // Facing north, north is up.
    Build();
    ASSERT_NE(MarkOf(kBlue), nullptr);
    EXPECT_NEAR(MarkOf(kBlue)->centre.x, 120.f, 1e-3f);
    EXPECT_NEAR(MarkOf(kBlue)->centre.y, 170.f, 1e-3f);
    EXPECT_EQ(MarkOf(kRed), nullptr);

    // Facing east, the icon to the north is on the left.
    player->transform().SetEulerAngles({0, -90, 0});
    ASSERT_GT(player->transform().forward().x, 0.99f);
    Build();
    EXPECT_NEAR(MarkOf(kBlue)->centre.x, 70.f, 1e-3f);
    EXPECT_NEAR(MarkOf(kBlue)->centre.y, 120.f, 1e-3f);

    // Pinned to the edge, the far one shows the way.
    MinimapIcon::All().back()->clampToEdge = true;
    Build();
    ASSERT_NE(MarkOf(kRed), nullptr);
    EXPECT_NEAR(MarkOf(kRed)->centre.x, 20.f + 0.5f * MinimapIcon::All().back()->size, 1e-3f);
    EXPECT_NEAR(MarkOf(kRed)->centre.y, 120.f, 1e-3f);
    (void)ahead;
}

TEST_F(MinimapTest, RoadsComeFromTheTrafficLanesClippedToTheMap) {
    auto* lanes = GameObject::Create("lanes")->AddComponent<LaneContainer>();
    lanes->AddLane({{-500, 0, 20}, {500, 0, 20}}, 10.f);  // crosses the whole map
    lanes->AddLane({{300, 0, 0}, {400, 0, 0}}, 10.f);     // out of range
    Build();
    ASSERT_EQ(map->roadLines().size(), 1u);
    const auto& l = map->roadLines()[0];
    EXPECT_NEAR(std::min(l.a.x, l.b.x), 20.f, 1e-3f);
    EXPECT_NEAR(std::max(l.a.x, l.b.x), 220.f, 1e-3f);
    EXPECT_NEAR(l.a.y, 100.f, 1e-3f);  // 20 m south of the player

    // Roads given by the city replace the lanes.
    map->SetRoads({{{0, 0, -200}, {0, 0, 200}}, {{10, 0, 0}, {20, 0, 0}}});
    Build();
    EXPECT_EQ(map->roadLines().size(), 2u);
}

TEST_F(MinimapTest, TheWholeMapIsShownOrHidden) {
    Icon("zone", {10, 0, 10}, kBlue);
    EXPECT_EQ(Minimap::Active(), map);
    UIDrawContext ctx;
    ctx.rect = {0.f, 0.f, 200.f, 200.f};
    map->Draw(ctx);
    EXPECT_EQ(MarksOf(kBlue), 1);

    map->Hide();
    EXPECT_FALSE(map->IsShown());
    map->Draw(ctx);
    EXPECT_TRUE(map->marks().empty()) << "a hidden map draws nothing";
    EXPECT_EQ(Minimap::Active(), map) << "hidden is not gone: it can be shown again";

    map->Show();
    map->Draw(ctx);
    EXPECT_EQ(MarksOf(kBlue), 1);

    map->gameObject().SetActive(false);
    EXPECT_EQ(Minimap::Active(), nullptr);
}

TEST_F(MinimapTest, AlarmFlashesTheBorderUntilStopped) {
    map->alarmPeriod = 0.5f;
    EXPECT_FALSE(map->alarmOn());
    EXPECT_EQ(map->currentBorderColor(), map->borderColor);

    map->StartAlarm();
    EXPECT_TRUE(map->alarmOn());
    float reddest = 0.f, palest = 1.f;
    for (int i = 0; i < 60; ++i) {
        world.Frame(1.f / 60.f);
        reddest = std::max(reddest, map->AlarmLevel());
        palest = std::min(palest, map->AlarmLevel());
        if (i == 10) map->StartAlarm();  // a second police car asks again: same beat
    }
    EXPECT_GT(reddest, 0.95f);
    EXPECT_LT(palest, 0.05f) << "it flashes rather than staying red";
    // It runs on real time, so slow motion does not slow the flashing.
    Time::SetTimeScale(0.f);
    reddest = 0.f, palest = 1.f;
    for (int i = 0; i < 40; ++i) {
        world.Frame(1.f / 60.f);
        reddest = std::max(reddest, map->AlarmLevel());
        palest = std::min(palest, map->AlarmLevel());
    }
    EXPECT_GT(reddest - palest, 0.9f);
    Time::SetTimeScale(1.f);

    map->StopAlarm();
    EXPECT_FALSE(map->alarmOn());
    EXPECT_EQ(map->AlarmLevel(), 0.f);
    EXPECT_EQ(map->currentBorderColor(), map->borderColor);
    EXPECT_EQ(map->currentBorderWidth(), map->borderWidth);
}
