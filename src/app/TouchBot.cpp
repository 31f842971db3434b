/*
 * Plays a phone player by queuing finger events, with the waits between them written as
 * coroutines. Play waits for the city, notes where the gas is and then starts either EditLayout or
 * Drive; EditLayout starts Drive itself unless it is to leave the editor open. The two share the
 * old place of the gas and a flag that the layout was edited, which Drive uses to test that the
 * old place is dead. Update runs beside the routines and answers dialogs that come up meanwhile.
 */
#include "TouchBot.h"

#include "game/ui/SettingUI.h"
#include "game/ui/settings/TouchLayoutEditor.h"
#include "platform/content/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/DrivingControls.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

using namespace platform;

namespace app {
namespace {
// Finger ids as a phone hands them out: the first finger down is 0.
constexpr int64_t kGasFinger = 0, kSteerFinger = 1, kBrakeFinger = 2, kTapFinger = 3;

// Asked for again after each wait in Drive rather than kept, since the player's vehicle may be
// another one, or none, by then.
VehicleController* Car() { return VehicleManager::Get().playerVehicle(); }
// A missing widget gives the point (0, 0), so code that must not touch there checks for null
// first.
Vec2 Centre(const RectTransform* rt) { return rt ? rt->screenRect().center() : Vec2(0.f); }
Vec2 Centre(const Component* c) { return c ? Centre(RectTransform::Of(c->gameObject())) : Vec2(0.f); }
}  // namespace

void TouchBot::OnStart() { StartRoutine(Play()); }

void TouchBot::Update() { answerer_.Update(Time::unscaledDeltaTime()); }

// Looks the control up by its path below the HUD object, so it finds the city's own buttons and
// not the copies shown in the layout editor.
RectTransform* TouchBot::HudControl(const char* name) {
    GameObject* hud = GameObject::Find("HUD");
    Transform* t = hud ? hud->transform().Find(std::string("SafeArea/DrivingButtons/") + name) : nullptr;
    return t ? RectTransform::Of(t->gameObject()) : nullptr;
}

// Queued at once: the next input step applies a finger's events in order, as
// a phone's burst of them between two frames.
void TouchBot::Tap(Vec2 at) {
    Input::Get().QueuePointer(kTapFinger, PointerPhase::Down, at);
    Input::Get().QueuePointer(kTapFinger, PointerPhase::Up, at);
}

// The whole slide is queued in one go. From x = 100 to x = 220 the twelve moves land 10 px apart,
// and the last one is at `to` itself, so the finger lifts where it already is.
void TouchBot::Drag(Vec2 from, Vec2 to) {
    Input& in = Input::Get();
    in.QueuePointer(kTapFinger, PointerPhase::Down, from);
    constexpr int kSteps = 12;
    for (int i = 1; i <= kSteps; ++i)
        in.QueuePointer(kTapFinger, PointerPhase::Move, from + (to - from) * (static_cast<float>(i) / kSteps));
    in.QueuePointer(kTapFinger, PointerPhase::Up, to);
}

// Uses the tap finger's id and the next one, 3 and 4, which stay clear of the three driving
// fingers. The spread is the full distance between the fingers, half of it on either side of the
// centre: 80 px puts them 40 px left and right. Both land before either moves, so the moves can be
// read as a two-finger gesture.
void TouchBot::Pinch(Vec2 centre, float fromSpread, float toSpread) {
    Input& in = Input::Get();
    const Vec2 side(0.5f, 0.f);
    in.QueuePointer(kTapFinger, PointerPhase::Down, centre - side * fromSpread);
    in.QueuePointer(kTapFinger + 1, PointerPhase::Down, centre + side * fromSpread);
    constexpr int kSteps = 10;
    for (int i = 1; i <= kSteps; ++i) {
        const float s = fromSpread + (toSpread - fromSpread) * (static_cast<float>(i) / kSteps);
        in.QueuePointer(kTapFinger, PointerPhase::Move, centre - side * s);
        in.QueuePointer(kTapFinger + 1, PointerPhase::Move, centre + side * s);
    }
    in.QueuePointer(kTapFinger, PointerPhase::Up, centre - side * toSpread);
    in.QueuePointer(kTapFinger + 1, PointerPhase::Up, centre + side * toSpread);
}

// Polls four times a second until scene, car and gas button are all there, as they need not appear
// in the same frame.
Routine TouchBot::Play() {
    while (SceneManager::ActiveSceneName() != "GameScene" || !Car() || !HudControl("gas"))
        co_await WaitUnscaled(0.25f);
    // Let the car settle on its wheels first.
    co_await WaitUnscaled(2.f);
    // Has to be read before EditLayout moves the gas, because Drive later presses this point.
    oldGas_ = Centre(HudControl("gas"));
    Log::Info("Touch bot: in the city with {} controls, the gas at ({:.0f}, {:.0f})",
              ControlSchemeName(DrivingControls::Get().scheme()), oldGas_.x, oldGas_.y);
    const std::string plan = mode_.choice;
    if (plan == "layout" || plan == "edit")
        StartRoutine(EditLayout(plan == "edit"));
    else
        StartRoutine(Drive());
}

// Goes through settings, editor, brake, gas and handbrake in that order, with a pause after each
// gesture so that the queued events are applied before the next position is read. The control
// rectangles are fetched once and their places measured afresh each time.
Routine TouchBot::EditLayout(bool leaveOpen) {
    game::SettingUI* settings = game::SettingUI::Instance();
    // Where a player finds it once nothing (an ad, the consent form) covers it.
    Button* open = nullptr;
    // Gives up after 80 tries a quarter of a second apart, about 20 seconds.
    for (int i = 0; i < 80 && !open; ++i) {
        open = answerer_.FindButton("SETTINGS", "Settings");
        if (!open) co_await WaitUnscaled(0.25f);
    }
    if (!settings || !open || !settings->touchLayoutButton) {
        Log::Error("Touch bot: no settings button or touch layout button");
        co_return;
    }
    Tap(Centre(open));
    // Unscaled waits go on even if the open settings screen stops game time; a scaled wait would
    // then never end.
    co_await WaitUnscaled(0.5f);
    Tap(Centre(settings->touchLayoutButton.Get()));
    co_await WaitUnscaled(0.3f);
    game::TouchLayoutEditor* editor = settings->touchLayoutEditor();
    if (!editor || !editor->isOpen()) {
        Log::Error("Touch bot: the touch layout editor did not open");
        co_return;
    }
    using C = TouchControl;
    RectTransform* gas = editor->ControlRect(C::Gas);
    RectTransform* brake = editor->ControlRect(C::Brake);
    if (!gas || !brake) co_return;
    Log::Info("Touch bot: the editor shows the gas at ({:.0f}, {:.0f})", Centre(gas).x, Centre(gas).y);

    // The brake to the middle of the screen, then larger between two fingers.
    const Vec2 b = Centre(brake);
    // Keeps the brake's own height, so this is a level drag to half the screen's width.
    Drag(b, {0.5f * static_cast<float>(Screen::width()), b.y});
    co_await WaitUnscaled(0.3f);
    // Both fingers start inside the brake and end 1.4 times as far apart. On a brake 200 px wide
    // the distance goes from 80 to 112 px.
    Pinch(Centre(brake), 0.4f * brake->screenRect().width, 0.56f * brake->screenRect().width);
    co_await WaitUnscaled(0.3f);
    // The gas picked and made smaller with the SIZE slider (70 %), then slid
    // left under the handbrake, where the brake was.
    Tap(Centre(gas));
    // The tap has to take effect before the slider is touched, as the slider sizes the picked
    // control.
    co_await WaitUnscaled(0.3f);
    if (editor->sizeSlider) {
        const UIRect r = RectTransform::Of(editor->sizeSlider->gameObject())->screenRect();
        // Turns the wanted scale into a fraction of the slider's width, taking the slider to run
        // evenly from the smallest scale to the largest. With a range of 0.5 to 1.5, for example,
        // 0.7 would lie at 0.2 of the width.
        Tap({r.x + r.width * (0.7f - TouchLayout::kMinScale) / (TouchLayout::kMaxScale - TouchLayout::kMinScale),
             r.center().y});
        co_await WaitUnscaled(0.3f);
    }
    // Measured after the resize, so the drag length of 1.4 widths goes by the new, smaller button.
    const Vec2 g = Centre(gas);
    Drag(g, g - Vec2(1.4f * gas->screenRect().width, 0.f));
    co_await WaitUnscaled(0.3f);
    const auto& layout = editor->layout();
    Log::Info("Touch bot: edited: gas at ({:.0f}, {:.0f}) size {:.0f} %, brake at ({:.0f}, {:.0f}) size {:.0f} %",
              Centre(gas).x, Centre(gas).y, layout.Get(ControlScheme::Buttons, C::Gas).scale * 100.f, Centre(brake).x,
              Centre(brake).y, layout.Get(ControlScheme::Buttons, C::Brake).scale * 100.f);
    // Up into the handbrake above it: refused, the gas stays clear of it.
    const Vec2 before = Centre(gas);
    Drag(before, before + Vec2(0.f, gas->screenRect().height));
    co_await WaitUnscaled(0.3f);
    const RectTransform* handbrake = editor->ControlRect(C::Handbrake);
    const UIRect over = handbrake ? gas->screenRect().Intersect(handbrake->screenRect()) : UIRect{};
    // The overlap is an area, width times height, and is 0 when the rectangles do not meet on both
    // axes or there is no handbrake. The distance is how far the gas really went, not how far the
    // finger did.
    Log::Info("Touch bot: a drag of the gas into the handbrake moved it {:.0f} px; they overlap by {:.0f} px",
              glm::distance(before, Centre(gas)), over.width > 0.f && over.height > 0.f ? over.width * over.height : 0.f);
    // Tells Drive that the gas has moved and its old place is worth a test.
    edited_ = true;
    if (leaveOpen) co_return;

    if (editor->doneButton) Tap(Centre(editor->doneButton.Get()));
    co_await WaitUnscaled(0.3f);
    if (settings->closeButton) Tap(Centre(settings->closeButton.Get()));
    co_await WaitUnscaled(0.5f);
    StartRoutine(Drive());
}

// Each finger has its own id and stays down until its own Up is queued, so the controls can be
// checked as they overlap. The waits here are in game time, since the car has to move during them.
Routine TouchBot::Drive() {
    RectTransform* gas = HudControl("gas");
    RectTransform* right = HudControl("right");
    RectTransform* brake = HudControl("brake");
    if (!gas || !right || !brake) {
        Log::Error("Touch bot: the HUD has no gas, brake or right arrow");
        co_return;
    }
    Input& in = Input::Get();
    const DrivingControls& controls = DrivingControls::Get();
    const Vec2 gasAt = Centre(gas);
    Log::Info("Touch bot: the city's gas at ({:.0f}, {:.0f}), brake at ({:.0f}, {:.0f})", gasAt.x, gasAt.y,
              Centre(brake).x, Centre(brake).y);
    if (edited_) {
        // Where the gas was before: nothing there now.
        in.QueuePointer(kGasFinger, PointerPhase::Down, oldGas_);
        // Long enough for a press to show up in the throttle if something were still there.
        co_await Wait(0.3f);
        Log::Info("Touch bot: a finger on the old place of the gas: throttle {:.2f}", controls.Current().throttle);
        // Lifts the finger again because the same id is about to land on the gas in its new place.
        in.QueuePointer(kGasFinger, PointerPhase::Up, oldGas_);
        co_await Wait(0.3f);
    }
    // The gas, then steering as well, a finger each.
    in.QueuePointer(kGasFinger, PointerPhase::Down, gasAt);
    co_await Wait(2.5f);
    const VehicleController* car = Car();
    Log::Info("Touch bot: gas held 2.5 s: throttle {:.2f}, the car at {:.1f} km/h", controls.Current().throttle,
              car ? car->speed() : 0.f);
    in.QueuePointer(kSteerFinger, PointerPhase::Down, Centre(right));
    co_await Wait(0.5f);
    car = Car();
    // Logs steering twice: as the on-screen controls give it and as it stands in the car's input.
    Log::Info("Touch bot: gas and right held: throttle {:.2f}, steer {:.2f}, the car at {:.1f} km/h steering {:.2f}",
              controls.Current().throttle, controls.Current().steer, car ? car->speed() : 0.f,
              car ? car->input().steer : 0.f);
    // A third finger on the brake while the second steers; the gas finger lifts.
    in.QueuePointer(kBrakeFinger, PointerPhase::Down, Centre(brake));
    // Queued after the brake's Down, so the gas lifts while two other fingers are on the screen.
    // The steering finger gets no event here, and its value should hold.
    in.QueuePointer(kGasFinger, PointerPhase::Up, gasAt);
    co_await Wait(1.f);
    car = Car();
    Log::Info("Touch bot: brake held, gas lifted: throttle {:.2f}, brake {:.2f}, steer {:.2f}, the car at {:.1f} km/h",
              controls.Current().throttle, controls.Current().brake, controls.Current().steer,
              car ? car->speed() : 0.f);
    in.QueuePointer(kBrakeFinger, PointerPhase::Up, Centre(brake));
    // Lifts the last finger, so no control is left held when the routine ends.
    in.QueuePointer(kSteerFinger, PointerPhase::Up, Centre(right));
    co_await Wait(0.5f);
    Log::Info("Touch bot: every finger lifted: throttle {:.2f}, brake {:.2f}", controls.Current().throttle,
              controls.Current().brake);
}

}  // namespace app
