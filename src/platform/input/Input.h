#pragma once
// Keyboard, mouse, touch, game controllers and the accelerometer, as state
// that the frame can query. The window (or a scripted player, or a test)
// queues every SDL event with QueueEvent(); nothing happens then. At the
// input step of the next frame the queue is applied in the order it came:
// the state changes and fingers and the mouse go on to the UI as pointers,
// so every press and click handler runs inside the frame. "Down" and "up"
// edges and finished touches last until the next input step.
//
// Positions are screen pixels with the origin at the bottom left, y up, as
// the UI has them (Screen::width() x Screen::height()).
#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Signal.h"
#include "platform/core/System.h"

namespace platform {

enum class PointerPhase { Down, Move, Up };

struct Touch {
    int64_t id = 0;  // the mouse stand-in uses kMouseTouchId
    // New for every finger that lands: a phone hands the same id to the next
    // finger as soon as one lifts, so whoever keeps a finger keeps this.
    uint32_t serial = 0;
    Vec2 position{0.f};
    Vec2 startPosition{0.f};
    bool began = false;  // went down at this frame's input step
    bool ended = false;  // lifted at this frame's input step (listed until the next one)
};

class Input : public System {
public:
    static constexpr int64_t kMouseTouchId = -1;  // the UI's mouse pointer too
    static constexpr int kMaxTouches = 10;
    static constexpr int kMaxGamepads = 4;

    // The current world's input: one of its services.
    static Input& Get();

    // At the input step: after the UI's layout, so pointers hit what is on
    // screen, and before the driving controls read the devices.
    static constexpr int kOrder = -20;
    Input();
    ~Input() override;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Kept for the next input step.
    void QueueEvent(const SDL_Event& e);
    // Queues what the window reports when a finger (or, for kMouseTouchId,
    // the left mouse button) goes down, moves or lifts at a screen point: a
    // scripted press takes the same way as a person's.
    void QueuePointer(int64_t id, PointerPhase phase, Vec2 screen);

    // Keyboard, by physical key.
    bool GetKey(SDL_Scancode k) const { return Valid(k) && keys_[k].held; }
    bool GetKeyDown(SDL_Scancode k) const { return Valid(k) && keys_[k].down; }
    bool GetKeyUp(SDL_Scancode k) const { return Valid(k) && keys_[k].up; }

    // Mouse; button is SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, ...
    Vec2 mousePosition() const { return mouse_; }
    bool GetMouseButton(int button) const { return ValidButton(button) && mouseButtons_[button].held; }
    bool GetMouseButtonDown(int button) const { return ValidButton(button) && mouseButtons_[button].down; }
    bool GetMouseButtonUp(int button) const { return ValidButton(button) && mouseButtons_[button].up; }
    float mouseWheel() const { return wheel_; }
    // The left mouse button also acts as a touch, so the touch controls work on a desktop.
    bool mouseAsTouch = true;
    // Fingers and the mouse go on to UISystem as pointers.
    bool forwardToUI = true;

    int touchCount() const { return touchCount_; }
    const Touch& GetTouch(int i) const { return touches_[static_cast<size_t>(i)]; }
    // The finger with `id` that is down, else one with it that lifted at this
    // input step (an id can be both when a finger lifts and the next lands
    // within one frame).
    const Touch* FindTouch(int64_t id) const;
    const Touch* FindTouchBySerial(uint32_t serial) const;

    // Game controllers, opened as they are plugged in.
    int gamepadCount() const;
    // -1..1 for sticks (y down is +), 0..1 for triggers; over every pad, the
    // value furthest from rest.
    float GetGamepadAxis(SDL_GameControllerAxis a) const;
    bool GetGamepadButton(SDL_GameControllerButton b) const;
    bool GetGamepadButtonDown(SDL_GameControllerButton b) const;
    // For rebinding: the first key, controller button (or -1) that went down
    // this frame, and a controller axis pushed past most of its travel
    // (SDL_CONTROLLER_AXIS_INVALID when none; `plus` tells which way).
    SDL_Scancode FirstKeyDown() const;
    int FirstGamepadButtonDown() const;
    SDL_GameControllerAxis FirstGamepadAxisPushed(bool& plus) const;
    Signal<int> gamepadConnected;     // joystick instance id
    Signal<int> gamepadDisconnected;  // joystick instance id
    // Each queued event as the input step applies it, in order (a recorder's view).
    Signal<const SDL_Event&> applying;
    // The window gained (true) or lost focus, raised at the input step.
    Signal<bool> focusChanged;
    // The app went to the background (true: about to, or did) or came back
    // to the foreground (false), raised at the input step; one move may
    // raise it twice.
    Signal<bool> backgroundChanged;

    // The accelerometer in the device's own axes (m/s^2; about +9.8 along
    // the axis that points up), when the device has one.
    bool hasAccelerometer() const { return hasAccelerometer_; }
    Vec3 acceleration() const { return acceleration_; }

    // Starts SDL's controller and sensor support and opens every controller
    // and the accelerometer already present; the app calls it once when it
    // has a window, hot-plug events do the rest. SDL reads the controller
    // mappings in SDL_GAMECONTROLLERCONFIG itself; those in
    // `mappingsFile` (when it exists) are added before any pad opens.
    void OpenDevices(const std::string& mappingsFile = {});
    // Adds the controller mappings of a file in SDL's gamecontrollerdb
    // format; the count added, or -1 (logged with SDL's reason).
    static int LoadControllerMappings(const std::string& path);
    void OnInput() override;

private:
    struct Edge {
        bool held = false, down = false, up = false;
    };
    struct Pad {
        SDL_JoystickID id = -1;
        SDL_GameController* controller = nullptr;
        std::array<float, SDL_CONTROLLER_AXIS_MAX> axes{};
        std::array<Edge, SDL_CONTROLLER_BUTTON_MAX> buttons{};
    };
    static bool Valid(SDL_Scancode k) { return k > SDL_SCANCODE_UNKNOWN && k < SDL_NUM_SCANCODES; }
    static bool ValidButton(int b) { return b > 0 && b < kMouseButtons; }
    static void Press(Edge& e, bool pressed);
    void Apply(const SDL_Event& e);
    // Edges and lifted touches of the last input step are over.
    void ForgetEdges();
    // Forgets every held key, button and touch (focus lost, app in the background).
    void ReleaseAll();
    static Vec2 WindowToScreen(float x, float y);
    void ForwardPointer(Uint32 type, int64_t id, Vec2 p) const;
    void TouchDown(int64_t id, Vec2 p);
    void TouchMove(int64_t id, Vec2 p);
    void TouchUp(int64_t id, Vec2 p);
    Touch* LiveTouch(int64_t id);
    Pad* FindPad(SDL_JoystickID id);
    void AddPad(int deviceIndex);
    void RemovePad(SDL_JoystickID id);
    void OpenAccelerometer();
    void OnSensor(const SDL_SensorEvent& e);

    static constexpr int kMouseButtons = 8;
    std::array<Edge, SDL_NUM_SCANCODES> keys_{};
    std::array<Edge, kMouseButtons> mouseButtons_{};
    Vec2 mouse_{0.f};
    float wheel_ = 0.f;
    std::array<Touch, kMaxTouches> touches_{};
    int touchCount_ = 0;
    uint32_t nextSerial_ = 1;
    std::array<Pad, kMaxGamepads> pads_{};
    SDL_Sensor* accelerometer_ = nullptr;
    bool hasAccelerometer_ = false;
    Vec3 acceleration_{0.f};
    // Filled between frames, swapped out and applied at the input step, so
    // events queued while applying wait for the next one. Both keep their room.
    std::vector<SDL_Event> queue_, applying_;
};

}  // namespace platform
