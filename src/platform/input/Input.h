#pragma once
// Keyboard, mouse, touch, game controllers and the accelerometer, as state
// that the frame can query. The window (or a test) hands every SDL event to
// HandleEvent() before the frame runs; "down" and "up" edges and finished
// touches are forgotten at the end of each frame. Fingers and the mouse are
// passed on to the UI as pointers at once.
//
// Positions are screen pixels with the origin at the bottom left, y up, as
// the UI has them (Screen::width() x Screen::height()).
#include <SDL2/SDL.h>

#include <array>
#include <cstdint>

#include "platform/core/Math.h"
#include "platform/core/Signal.h"
#include "platform/core/System.h"

namespace platform {

struct Touch {
    int64_t id = 0;  // the mouse stand-in uses kMouseTouchId
    Vec2 position{0.f};
    Vec2 startPosition{0.f};
    bool began = false;  // went down this frame
    bool ended = false;  // lifted this frame (still listed until the frame ends)
};

class Input : public System {
public:
    static constexpr int64_t kMouseTouchId = -1;  // the UI's mouse pointer too
    static constexpr int kMaxTouches = 10;
    static constexpr int kMaxGamepads = 4;

    // The current world's input: one of its services.
    static Input& Get();

    Input() = default;
    ~Input() override;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    void HandleEvent(const SDL_Event& e);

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
    const Touch* FindTouch(int64_t id) const;

    // Game controllers, opened as they are plugged in.
    int gamepadCount() const;
    // -1..1 for sticks (y down is +), 0..1 for triggers; over every pad, the
    // value furthest from rest.
    float GetGamepadAxis(SDL_GameControllerAxis a) const;
    bool GetGamepadButton(SDL_GameControllerButton b) const;
    bool GetGamepadButtonDown(SDL_GameControllerButton b) const;
    Signal<int> gamepadConnected;     // joystick instance id
    Signal<int> gamepadDisconnected;  // joystick instance id

    // The accelerometer in the device's own axes (m/s^2; about +9.8 along
    // the axis that points up), when the device has one.
    bool hasAccelerometer() const { return hasAccelerometer_; }
    Vec3 acceleration() const { return acceleration_; }

    // Starts SDL's controller and sensor support and opens every controller
    // and the accelerometer already present; the app calls it once when it
    // has a window, hot-plug events do the rest.
    void OpenDevices();
    // Forgets every held key, button and touch (focus lost, tests).
    void ReleaseAll();

    void OnEndOfFrame() override;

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
    Vec2 WindowToScreen(float x, float y) const;
    void ForwardPointer(Uint32 type, int64_t id, Vec2 p) const;
    void TouchDown(int64_t id, Vec2 p);
    void TouchMove(int64_t id, Vec2 p);
    void TouchUp(int64_t id, Vec2 p);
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
    std::array<Pad, kMaxGamepads> pads_{};
    SDL_Sensor* accelerometer_ = nullptr;
    bool hasAccelerometer_ = false;
    Vec3 acceleration_{0.f};
};

}  // namespace platform
