// The minimap as it reaches the screen, drawn off-screen and read back.
#include <gtest/gtest.h>

#include "platform/minimap/Minimap.h"
#include "platform/minimap/MinimapIcon.h"
#include "platform/render/Draw2D.h"
#include "platform/render/RenderFixture.h"
#include "platform/traffic/LaneContainer.h"

using namespace platform;
using test::Near;
using test::PixelAt;

TEST(MinimapDraw, BackgroundRoadsIconsArrowAndBorderReachTheScreen) {
    test::OffscreenRender r;
    // Without an off-screen GL context the test is skipped rather than failed, with the fixture's
    // own error as the reason.
    if (!r.Open(false, 240, 240)) GTEST_SKIP() << "no off-screen GL here: " << r.error;
    GameObject::Create("Camera")->AddComponent<Camera>()->clearMode = Camera::ClearMode::SolidColor;
    Camera::main()->backgroundColor = Color(0, 0, 0, 1);

    auto* map = GameObject::Create("Minimap")->AddComponent<Minimap>();
    map->worldRadius = 100.f;  // 1 pixel a metre on a 200-pixel map
    map->backgroundColor = Color(0.f, 0.f, 0.4f, 1.f);
    map->roadColor = Color(0.6f, 0.6f, 0.6f, 1.f);
    map->roadWidth = 4.f;
    GameObject* player = GameObject::Create("player");
    map->SetTarget(&player->transform());
    auto* lanes = GameObject::Create("lanes")->AddComponent<LaneContainer>();
    lanes->AddLane({{-300, 0, 40}, {300, 0, 40}}, 10.f);  // 40 m south: 40 px below the centre
    GameObject* zone = GameObject::Create("zone");
    // North is -z and pixel rows count upwards, so 50 m east and 50 m north of the player lands at
    // (120 + 50, 120 + 50) = (170, 170), the pixel read for the icon below.
    zone->transform().SetPosition({50, 0, -50});
    auto* icon = zone->AddComponent<MinimapIcon>();
    icon->color = Color(0.f, 1.f, 0.f, 1.f);
    icon->shape = MinimapShape::Square;
    icon->size = 12.f;

    UIDrawContext ctx;
    ctx.rect = {20.f, 20.f, 200.f, 200.f};
    // Draw runs from the overlay signal, so every r.Frame below shows the map in the state it has
    // at that moment.
    const Connection drawing = r.renderer->onOverlay.Connect([&] { map->Draw(ctx); });
    int w = 0, h = 0;
    auto px = r.Frame(w, h);
    Screenshot::WritePng("/tmp/tarmaq-minimap.png", w, h, px);
    // 60 px left of and above the centre, clear of the road (rows 78 to 82) and of the icon round
    // (170, 170).
    EXPECT_TRUE(Near(PixelAt(px, w, h, 60, 180), map->backgroundColor)) << "background";
    EXPECT_TRUE(Near(PixelAt(px, w, h, 60, 80), map->roadColor)) << "road";
    EXPECT_TRUE(Near(PixelAt(px, w, h, 170, 170), icon->color)) << "icon";
    EXPECT_TRUE(Near(PixelAt(px, w, h, 120, 124), map->playerColor)) << "arrow";
    // The map's top edge is at 20 + 200 = 220, so the border is looked for just outside the
    // rectangle, with a wider colour tolerance.
    EXPECT_TRUE(Near(PixelAt(px, w, h, 120, 221), map->borderColor, 0.2f)) << "border";
    EXPECT_TRUE(Near(PixelAt(px, w, h, 5, 5), Color(0, 0, 0, 1))) << "outside";

    map->StartAlarm();
    r.world->Frame(map->alarmPeriod * 0.5f);  // the reddest moment of the flash
    px = r.Frame(w, h);
    EXPECT_TRUE(Near(PixelAt(px, w, h, 120, 222), map->alarmColor, 0.2f)) << "alarm border";

    map->Hide();
    px = r.Frame(w, h);
    // The pixel that was map background before now shows the camera's clear colour.
    EXPECT_TRUE(Near(PixelAt(px, w, h, 60, 180), Color(0, 0, 0, 1))) << "hidden";
}
