// Frames of keys, fingers on the buttons and the wheel, and tilt readings
// allocate nothing once warmed up.

#include "InputFixture.h"
#include "platform/input/TouchControls.h"
#include "platform/input/TouchDrivingButton.h"
#include "platform/input/TouchSteeringWheel.h"
#include "platform/ui/RectTransform.h"
#include "support/AllocationCounter.h"

namespace inputtest {

// Repeats a fixed pattern of input in which the frame number decides each event, so the counted
// frames do the same kinds of work as the warm-up.
TEST_F(InputTest, SteadyStateControlsAllocateNothing) {
    GameObject* root = TouchControls::Build();
    auto* wheel = root->GetComponentInChildren<TouchSteeringWheel>(true);
    const UIRect gas = RectTransform::Of(root->transform().Find("gas")->gameObject())->screenRect();
    auto frame = [&](int f) {
        // Changes the scheme every 50 frames, so a full round takes 150 and the 200 warm-up frames
        // visit all three.
        controls().SetScheme(static_cast<ControlScheme>((f / 50) % 3));
        Key(SDL_SCANCODE_D, f % 20 < 10);
        Key(SDL_SCANCODE_C, f % 7 == 0);
        if (f % 30 == 0) FingerDown(1, gas.center());
        if (f % 30 == 20) FingerUp(1, gas.center());
        const Vec2 c = wheel->CenterPixels();
        if (f % 40 == 0) FingerDown(2, c + Vec2(0, 60));
        // Circles the wheel 60 pixels from its centre. Moves are also sent after the finger has
        // lifted.
        FingerMove(2, c + 60.f * Vec2(std::sin(f * 0.1f), std::cos(f * 0.1f)));
        if (f % 40 == 35) FingerUp(2, c);
        Accel(Rolled(static_cast<float>(f % 30) - 15.f));
        Frame();
    };
    for (int f = 0; f < 200; ++f) frame(f);
    alloccount::Start();
    // Carries on from frame 200, so the pattern isn't restarted.
    for (int f = 200; f < 800; ++f) frame(f);
    EXPECT_EQ(alloccount::Stop(), 0);
}

}  // namespace inputtest
