/*
 * Walks through the settings screen with queued taps and key presses and logs what the game shows
 * along the way, so the log is its result. The main routine takes the scheme from the chosen mode,
 * works the sliders and control toggles, then starts the matching steering routine beside itself.
 * The keys mode goes to a routine of its own, which can change the throttle key before driving
 * with it. Waits between steps give the game frames to take each input in.
 */
#include "SettingsBot.h"

#include <cmath>

#include "game/progress/UserProgress.h"
#include "game/driving/AudioManager.h"
#include "game/ui/SettingUI.h"
#include "game/ui/settings/KeyBindingsPage.h"
#include "game/ui/panels/AlertPanel.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/DrivingControls.h"
#include "platform/input/Input.h"
#include "platform/input/TouchDrivingButton.h"
#include "platform/input/TouchSteeringWheel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

using namespace platform;

namespace app {
namespace {
constexpr int64_t kFinger = 1;  // the steering finger (the mouse stand-in taps the screen)

// Null while there is no player car, so callers ask again and test it each time.
VehicleController* Car() { return VehicleManager::Get().playerVehicle(); }

// Multiplies the source's own volume by its channel's and the master's: 0.5, 0.6 and 1 give 0.3.
// Without a source it is 0, which the log can tell from the -1 used when there is no AudioManager.
float MixedLevel(const Ref<AudioSource>& s) {
    if (!s) return 0.f;
    const AudioMixer& m = AudioMixer::Get();
    return s->volume() * m.ChannelVolume(s->channel()) * m.masterVolume();
}
}  // namespace

void SettingsBot::OnStart() { StartRoutine(Play()); }

void SettingsBot::Update() { answerer_.Update(Time::unscaledDeltaTime()); }

// A point at the fraction `along` of the widget's width, at mid height. With the left edge at 100
// and a width of 200, 0.3 gives x = 160. A widget without a RectTransform gives the origin.
Vec2 SettingsBot::PointOn(const Component& widget, float along) {
    const RectTransform* rect = RectTransform::Of(widget.gameObject());
    if (!rect) return Vec2(0.f);
    const UIRect r = rect->screenRect();
    return {r.min().x + along * r.size().x, r.center().y};
}

// Both halves are queued at once at the same point, so the tap has no movement in it.
void SettingsBot::Tap(Vec2 at) {
    Input::Get().QueuePointer(Input::kMouseTouchId, PointerPhase::Down, at);
    Input::Get().QueuePointer(Input::kMouseTouchId, PointerPhase::Up, at);
}

void SettingsBot::PressKey(SDL_Scancode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = key;
    Input::Get().QueueEvent(e);
    e.type = SDL_KEYUP;
    Input::Get().QueueEvent(e);
}

Routine SettingsBot::Play() {
    // The choice is a scheme, optionally with a colon and an ending. `tilt:alert` gives the scheme
    // tilt and goes on to the alert panel at the end; without a colon the search finds nothing and
    // substr takes the whole text; an empty choice means wheel.
    const std::string choice = mode_.choice.empty() ? "wheel" : mode_.choice;
    const std::string scheme = choice.substr(0, choice.find(':'));
    const bool endOnAlert = choice.ends_with(":alert");
    if (scheme == "keys") {
        // Plain `keys` changes the key and drives, `keys:drive` drives with the key as already
        // stored, and `keys:look` changes it and leaves the screen open.
        StartRoutine(DriveWithRebound(!choice.ends_with(":drive"), choice.ends_with(":look")));
        co_return;
    }
    DialogAnswerer& finder = answerer_;
    // Where a player would find the settings button: the city's HUD or the garage.
    Button* open = nullptr;
    while (!open) {
        co_await WaitUnscaled(0.25f);
        const std::string& scene = SceneManager::ActiveSceneName();
        if (scene != "GameScene" && scene != "GarageScene") continue;
        if (scene == "GameScene" && !Car()) continue;
        open = finder.FindButton("SETTINGS", "Settings");
    }
    // Let the car settle on its wheels first.
    co_await WaitUnscaled(2.f);
    // Looked up again, since the screen may have changed during the wait and the earlier pointer
    // may no longer hold.
    open = finder.FindButton("SETTINGS", "Settings");
    game::SettingUI* settings = game::SettingUI::Instance();
    if (!open || !settings) {
        Log::Error("Settings bot: no settings button or screen");
        co_return;
    }
    Log::Info("Settings bot: pressing the settings button in {}", SceneManager::ActiveSceneName());
    Tap(PointOn(*open));
    // Unscaled, because a wait in game time might not end while the settings screen holds the game
    // still.
    co_await WaitUnscaled(0.3f);

    // Measured after the screen had time to open, so the distance shows whether the pause holds;
    // without a car at both moments it reads 0.
    const Vec3 before = Car() ? Car()->transform().position() : Vec3(0.f);
    co_await WaitUnscaled(2.f);
    const Vec3 after = Car() ? Car()->transform().position() : Vec3(0.f);
    Log::Info("Settings bot: paused (time scale {:.2f}), the car moved {:.4f} m in 2 s", Time::timeScale(),
              glm::length(after - before));

    Tap(PointOn(*settings->musicSlider, 0.3f));
    co_await WaitUnscaled(0.3f);
    Tap(PointOn(*settings->soundSlider, 0.6f));
    co_await WaitUnscaled(0.3f);
    // A scheme that is neither buttons nor tilt picks the wheel, though steering later on needs
    // the exact word.
    Toggle* pick = scheme == "buttons" ? settings->controllerUIToggle.Get()
                   : scheme == "tilt"  ? settings->controllerDeviceToggle.Get()
                                       : settings->controllerHandleToggle.Get();
    if (pick) Tap(PointOn(*pick));
    co_await WaitUnscaled(0.3f);
    Log::Info("Settings bot: picked {}, sliders music {:.2f}, sound {:.2f}", scheme, settings->musicSlider->value(),
              settings->soundSlider->value());
    Tap(PointOn(*settings->closeButton));
    co_await WaitUnscaled(0.3f);
    co_await WaitUnscaled(0.5f);

    auto* audio = game::AudioManager::Instance();
    Log::Info("Settings bot: stored music {:.2f}, sound {:.2f}; mixer plays music at {:.3f}, sound at {:.3f}; "
              "time scale {:.2f}",
              game::UserProgress::MusicVolume(), game::UserProgress::SoundVolume(),
              audio ? MixedLevel(audio->musicAudioSource) : -1.f, audio ? MixedLevel(audio->soundAudioSource) : -1.f,
              Time::timeScale());
    // In the city the car is steered with the chosen controls (the garage has none).
    if (Car() && scheme == "wheel") {
        // Runs beside this routine. Turning the wheel takes 11 frames and half a second of game
        // time, which the 2 s wait below leaves room for before the settings button is tapped
        // again.
        StartRoutine(SteerWithWheel());
    } else if (Car() && scheme == "buttons") {
        StartRoutine(SteerWithButton());
    } else if (Car() && scheme == "tilt") {
        StartRoutine(SteerWithTilt());
    }
    co_await WaitUnscaled(2.f);
    // Opened again, the screen shows the scheme just chosen; it is left open.
    if (Button* again = finder.FindButton("SETTINGS", "Settings")) {
        Tap(PointOn(*again));
        co_await WaitUnscaled(0.5f);
        const char* shown = settings->controllerHandleToggle && settings->controllerHandleToggle->isOn() ? "wheel"
                            : settings->controllerDeviceToggle && settings->controllerDeviceToggle->isOn() ? "tilt"
                            : settings->controllerUIToggle && settings->controllerUIToggle->isOn()         ? "buttons"
                                                                                                          : "nothing";
        Log::Info("Settings bot: opened again, the screen shows {}", shown);
        // Esc closes it and the phone's back key opens it again.
        PressKey(SDL_SCANCODE_ESCAPE);
        co_await WaitUnscaled(0.5f);
        Log::Info("Settings bot: after Esc the screen is {}", settings->isOpen() ? "open" : "closed");
        PressKey(SDL_SCANCODE_AC_BACK);
        co_await WaitUnscaled(0.5f);
        Log::Info("Settings bot: after the back key the screen is {}", settings->isOpen() ? "open" : "closed");
    }
    // The steps below tap widgets on the settings screen, so they rely on the back key having
    // opened it again.
    if (!endOnAlert || !settings->displayTab || !settings->defaultsButton) co_return;
    // The display page's reset asks first, on the alert panel; the question is left up.
    co_await WaitUnscaled(0.5f);
    Tap(PointOn(*settings->displayTab));
    co_await WaitUnscaled(0.5f);
    Tap(PointOn(*settings->defaultsButton));
    co_await WaitUnscaled(0.5f);
    const game::AlertPanel* alert = game::AlertPanel::instance();
    Log::Info("Settings bot: the alert is {}: \"{}\"", alert && alert->IsShowing() ? "up" : "not up",
              alert && alert->textLabel ? alert->textLabel->text() : "");
}

Routine SettingsBot::SteerWithWheel() {
    TouchSteeringWheel* wheel = DrivingControls::Get().wheel();
    if (!wheel || !wheel->shown()) {
        Log::Error("Settings bot: no steering wheel on screen");
        co_return;
    }
    // A finger at the top of the wheel, then round to the right, as a thumb turns it.
    const Vec2 hub = wheel->CenterPixels();
    const float r = wheel->RadiusPixels() * 0.8f;
    Input& in = Input::Get();
    in.QueuePointer(kFinger, PointerPhase::Down, hub + Vec2(0.f, r));
    co_await NextFrame();
    // Ten steps of 9 degrees, one a frame, so the wheel is turned gradually rather than in a jump.
    // The angle runs clockwise from the top, hence sine for x: step 1 is at 9 degrees, step 10 at
    // 90, the point (r, 0) from the hub.
    for (int i = 1; i <= 10; ++i) {
        const float a = glm::radians(9.f * static_cast<float>(i));
        in.QueuePointer(kFinger, PointerPhase::Move, hub + r * Vec2(std::sin(a), std::cos(a)));
        co_await NextFrame();
    }
    // The finger stays down through the wait and the log line; lifted sooner, the wheel could
    // swing back before it is read.
    co_await Wait(0.5f);
    const VehicleController* car = Car();
    Log::Info("Settings bot: wheel turned {:.0f} degrees, controls steer {:.2f}, car steers {:.2f}", wheel->angle(),
              DrivingControls::Get().Current().steer, car ? car->input().steer : 0.f);
    const Vec2 end = hub + r * Vec2(std::sin(glm::radians(90.f)), std::cos(glm::radians(90.f)));
    in.QueuePointer(kFinger, PointerPhase::Up, end);
}

Routine SettingsBot::SteerWithTilt() {
    // No accelerometer here: the desktop's tilt keys roll a pretend phone to the right.
    const SDL_Scancode key = DrivingControls::Get().tilt().rightKey;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = key;
    Input::Get().QueueEvent(e);
    co_await Wait(0.5f);
    const VehicleController* car = Car();
    Log::Info("Settings bot: phone rolled {:.0f} degrees, controls steer {:.2f}, car steers {:.2f}",
              DrivingControls::Get().tilt().roll(), DrivingControls::Get().Current().steer,
              car ? car->input().steer : 0.f);
    e.type = SDL_KEYUP;
    Input::Get().QueueEvent(e);
}

Routine SettingsBot::SteerWithButton() {
    // Found by object name, so renaming it in the scene ends this routine with the error below.
    GameObject* right = GameObject::Find("right");
    TouchDrivingButton* b = right ? right->GetComponent<TouchDrivingButton>() : nullptr;
    if (!b) {
        Log::Error("Settings bot: no steering button on screen");
        co_return;
    }
    Input& in = Input::Get();
    in.QueuePointer(kFinger, PointerPhase::Down, PointOn(*b));
    co_await Wait(0.5f);
    const VehicleController* car = Car();
    Log::Info("Settings bot: right button held, controls steer {:.2f}, car steers {:.2f}",
              DrivingControls::Get().Current().steer, car ? car->input().steer : 0.f);
    in.QueuePointer(kFinger, PointerPhase::Up, PointOn(*b));
}

Routine SettingsBot::DriveWithRebound(bool rebind, bool leaveOpen) {
    DialogAnswerer& finder = answerer_;
    Button* open = nullptr;
    while (!open || !Car()) {
        co_await WaitUnscaled(0.25f);
        if (SceneManager::ActiveSceneName() == "GameScene") open = finder.FindButton("SETTINGS", "Settings");
    }
    co_await WaitUnscaled(2.f);
    game::SettingUI* settings = game::SettingUI::Instance();
    if (rebind) {
        open = finder.FindButton("SETTINGS", "Settings");
        if (!open || !settings || !settings->keysTab || !settings->keysPage) {
            Log::Error("Settings bot: no settings button or keys page");
            co_return;
        }
        Tap(PointOn(*open));
        co_await WaitUnscaled(0.5f);
        Tap(PointOn(*settings->keysTab));
        co_await WaitUnscaled(0.5f);
        Button* throttle = settings->keysPage->keyButton(InputAction::Throttle);
        if (!throttle) co_return;
        Tap(PointOn(*throttle));
        co_await WaitUnscaled(0.3f);
        // Comes after the tap on the throttle's button had time to take effect; sent together with
        // it, this could be taken as an ordinary key press.
        PressKey(SDL_SCANCODE_I);
        co_await WaitUnscaled(0.3f);
        const Label* caption = throttle->gameObject().GetComponentInChildren<Label>();
        Log::Info("Settings bot: the throttle's key button shows \"{}\"", caption ? caption->text() : "");
        if (leaveOpen) co_return;
        // The screen has to be closed before driving, since the hold below counts game time.
        Tap(PointOn(*settings->closeButton));
        co_await WaitUnscaled(0.8f);
    }
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_I;
    Input::Get().QueueEvent(e);
    co_await Wait(3.f);
    const VehicleController* car = Car();
    Log::Info("Settings bot: I held 3 s, controls throttle {:.2f}, the car at {:.1f} km/h",
              DrivingControls::Get().Current().throttle, car ? car->speed() : 0.f);
    // Let go only after the values are logged, and always before the routine ends, so the key
    // doesn't stay held.
    e.type = SDL_KEYUP;
    Input::Get().QueueEvent(e);
}

}  // namespace app
