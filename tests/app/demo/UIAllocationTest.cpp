// Counts heap allocations while a HUD is laid out, hit and drawn every
// frame and fingers press, drag and release: after warm-up, none.
#include <gtest/gtest.h>

#include "app/demo/UIDemo.h"
#include "platform/ui/UITestScene.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UISystem.h"
#include "support/AllocationCounter.h"

namespace platform {
namespace {

TEST(UIAllocation, SteadyFramesWithPointersAllocateNothing) {
    World world;
    GameObject* hud = app::BuildUIDemo();
    Slider* music = hud->transform().Find("Music/Track")->gameObject().GetComponent<Slider>();
    const Vec2 drive = hud->transform().Find("Drive")->gameObject().GetComponent<RectTransform>()->screenRect().center();
    const UIRect track = music->GetComponent<RectTransform>()->screenRect();
    Input& in = Input::Get();
    // Queues a whole press, drag and release for two fingers, plus a mouse move and a scroll,
    // before the world runs one frame. Both fingers are lifted at the end, so the next call starts
    // from the same state.
    auto frame = [&](int i) {
        in.QueuePointer(1, PointerPhase::Down, drive);
        in.QueuePointer(2, PointerPhase::Down, track.center());
        in.QueuePointer(2, PointerPhase::Move, track.center() + Vec2(float(i % 50), 0.f));
        in.QueuePointer(Input::kMouseTouchId, PointerPhase::Move, drive + Vec2(float(i % 7), 0.f));
        test::QueueScroll(drive, {0.f, 1.f});
        in.QueuePointer(2, PointerPhase::Up, track.center());
        in.QueuePointer(1, PointerPhase::Up, drive);
        world.Frame(1.f / 60.f);
        UISystem::Draw();
    };
    // Sixty rounds take i % 50 and i % 7 through their full ranges, so the counted frames bring no
    // pointer position that the warm-up has not seen.
    for (int i = 0; i < 60; ++i) frame(i);
    alloccount::Start();
    for (int i = 0; i < 600; ++i) frame(i);
    EXPECT_EQ(alloccount::Stop(), 0) << "heap allocations in 600 steady frames";
    // Shows that the drags reached the slider; input that hit nothing could also pass the count
    // above. The last round moves 599 % 50 = 49 right of the centre.
    EXPECT_GT(music->value(), 0.5f);
}

}  // namespace
}  // namespace platform
