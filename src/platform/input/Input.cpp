/*
 * Turns queued SDL events into device state that stays put between input steps: held flags and
 * edges, axes, touches, acceleration. OnInput() first drops the last step's edges and lifted
 * touches, then runs the queue in order through Apply(), which updates the state and passes
 * pointers on to the UI if forwardToUI is set. Keys, mouse buttons and pad buttons share Press()
 * for their edges. Touches are kept in the order they landed, each with a serial of its own.
 * Controllers are opened by AddPad() and closed by RemovePad() or the destructor.
 */
#include "platform/input/Input.h"

#include <cmath>
#include <filesystem>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/ui/UISystem.h"

namespace platform {

Input& Input::Get() { return World::Current().Service<Input>(); }

Input::Input() : System(kOrder) {
    // The UI lays its canvases out before the pointers reach them.
    UISystem::Get();
    queue_.reserve(256);
    applying_.reserve(256);
}

Input::~Input() {
    // SDL closed them already if their subsystem is gone.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        for (Pad& p : pads_)
            if (p.controller) SDL_GameControllerClose(p.controller);
    if (accelerometer_ && SDL_WasInit(SDL_INIT_SENSOR)) SDL_SensorClose(accelerometer_);
}

// Only stored here; nothing changes until the next OnInput().
void Input::QueueEvent(const SDL_Event& e) { queue_.push_back(e); }

// Builds the event SDL would have sent, so a pointer made in code takes the same path through
// Apply() as a real one. `screen` is in drawable pixels from the bottom left.
void Input::QueuePointer(int64_t id, PointerPhase phase, Vec2 screen) {
    // Zeroed, so the mouse and touch device ids are 0 and Apply() does not drop the event as one
    // SDL made from the other kind of pointer.
    SDL_Event e{};
    if (id == kMouseTouchId) {
        // Window points from the top left, as the mouse reports them.
        const float s = Screen::dpiScale() > 0.f ? Screen::dpiScale() : 1.f;
        const auto x = static_cast<Sint32>(std::lround(screen.x / s));
        // The inverse of WindowToScreen(). With a height of 1000 and a scale of 2, screen (300,
        // 800) becomes window point (150, 100) and is turned back on arrival. Rounding to whole
        // points can shift it slightly.
        const auto y = static_cast<Sint32>(std::lround((static_cast<float>(Screen::height()) - screen.y) / s));
        if (phase == PointerPhase::Move) {
            e.type = SDL_MOUSEMOTION;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.type = phase == PointerPhase::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = phase == PointerPhase::Down ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
        }
    } else {
        // Fingers in 0..1 of the screen from the top left.
        e.type = phase == PointerPhase::Down ? SDL_FINGERDOWN : phase == PointerPhase::Move ? SDL_FINGERMOTION : SDL_FINGERUP;
        e.tfinger.fingerId = static_cast<SDL_FingerID>(id);
        e.tfinger.x = screen.x / static_cast<float>(Screen::width());
        e.tfinger.y = 1.f - screen.y / static_cast<float>(Screen::height());
        e.tfinger.pressure = phase == PointerPhase::Up ? 0.f : 1.f;
    }
    QueueEvent(e);
}

void Input::OnInput() {
    // Must come before the new events, so an edge lives from one input step to the next.
    ForgetEdges();
    // applying_ is empty here, so the swap leaves an empty queue. An event queued by a listener
    // during the loop lands there and waits for the next step, without disturbing the iteration.
    applying_.swap(queue_);
    for (const SDL_Event& e : applying_) {
        // Listeners hear of the event before it changes any state.
        applying.Emit(e);
        Apply(e);
    }
    applying_.clear();
}

void Input::Press(Edge& e, bool pressed) {
    if (pressed == e.held) return;  // key repeat, or a release we never saw pressed
    // A press and release within one step leave held false but both down and up true, so a quick
    // tap is still seen.
    e.held = pressed;
    (pressed ? e.down : e.up) = true;
}

// ForwardPointer() hands the mouse's id to the UI unchanged, so both sides must agree on it.
static_assert(Input::kMouseTouchId == UISystem::kMousePointer);

Vec2 Input::WindowToScreen(float x, float y) {
    // Mouse events come in window points from the top left; the screen is
    // measured in drawable pixels from the bottom left.
    const float s = Screen::dpiScale() > 0.f ? Screen::dpiScale() : 1.f;
    return {x * s, static_cast<float>(Screen::height()) - y * s};
}

void Input::ForwardPointer(Uint32 type, int64_t id, Vec2 p) const {
    // Affects the UI alone; touches and buttons are tracked either way.
    if (!forwardToUI) return;
    if (type == SDL_FINGERDOWN || type == SDL_MOUSEBUTTONDOWN)
        UISystem::PointerDown(id, p);
    else if (type == SDL_FINGERUP || type == SDL_MOUSEBUTTONUP)
        UISystem::PointerUp(id, p);
    else
        UISystem::PointerMove(id, p);
}

void Input::Apply(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // The scancode indexes keys_, so it is checked first.
        if (Valid(e.key.keysym.scancode)) Press(keys_[e.key.keysym.scancode], e.type == SDL_KEYDOWN);
        // The phone's back button is Esc to the game: whatever Esc does, it does.
        if (e.key.keysym.scancode == SDL_SCANCODE_AC_BACK || e.key.keysym.sym == SDLK_AC_BACK)
            Press(keys_[SDL_SCANCODE_ESCAPE], e.type == SDL_KEYDOWN);
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // the finger events already say it
        mouse_ = WindowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        // Without a button down the mouse only hovers, and there is no touch to move.
        if (mouseAsTouch && mouseButtons_[SDL_BUTTON_LEFT].held) TouchMove(kMouseTouchId, mouse_);
        ForwardPointer(e.type, kMouseTouchId, mouse_);  // hover, drags
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        const bool pressed = e.type == SDL_MOUSEBUTTONDOWN;
        // Taken from the button event itself, so a click is placed right even if no motion came
        // before it.
        mouse_ = WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        if (ValidButton(e.button.button)) Press(mouseButtons_[e.button.button], pressed);
        // Other buttons only set their held state and edges; the left one alone acts as a pointer.
        if (e.button.button == SDL_BUTTON_LEFT) {
            if (mouseAsTouch) pressed ? TouchDown(kMouseTouchId, mouse_) : TouchUp(kMouseTouchId, mouse_);
            ForwardPointer(e.type, kMouseTouchId, mouse_);
        }
        break;
    }
    case SDL_MOUSEWHEEL:
        // Summed over all wheel events of a step; ForgetEdges() sets it back to 0.
        wheel_ += e.wheel.preciseY;
        if (forwardToUI) UISystem::Scroll(mouse_, {e.wheel.preciseX, e.wheel.preciseY});
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // A mouse that SDL also reports as a finger (a hint some platforms
        // set): the mouse events already press, so one click is not two touches.
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        // Fractions from the top left become pixels from the bottom left: y 0.25 on a screen 800
        // high gives 600.
        const Vec2 p{e.tfinger.x * static_cast<float>(Screen::width()),
                     (1.f - e.tfinger.y) * static_cast<float>(Screen::height())};
        const int64_t id = static_cast<int64_t>(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN)
            TouchDown(id, p);
        else if (e.type == SDL_FINGERMOTION)
            TouchMove(id, p);
        else
            TouchUp(id, p);
        // Sent even when TouchDown() had no room for the finger, so the UI can still follow it.
        ForwardPointer(e.type, id, p);
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // For this event `which` is a device index; for the removed event below it is an instance
        // id. The two are not interchangeable.
        AddPad(e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        RemovePad(e.cdevice.which);
        break;
    case SDL_CONTROLLERAXISMOTION:
        if (Pad* p = FindPad(e.caxis.which); p && e.caxis.axis < SDL_CONTROLLER_AXIS_MAX) {
            const bool trigger =
                e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
            // The raw range is -32768 to 32767, so the lowest value falls just past -1 and needs
            // the clamp.
            float v = static_cast<float>(e.caxis.value) / 32767.f;
            v = trigger ? glm::clamp(v, 0.f, 1.f) : glm::clamp(v, -1.f, 1.f);
            p->axes[e.caxis.axis] = v;
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (Pad* p = FindPad(e.cbutton.which); p && e.cbutton.button < SDL_CONTROLLER_BUTTON_MAX)
            Press(p->buttons[e.cbutton.button], e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    case SDL_SENSORUPDATE:
        OnSensor(e.sensor);
        break;
    case SDL_WINDOWEVENT:
        // Keys released while another window had focus never reach us.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // Done before the signal, so its listeners already find nothing held.
            ReleaseAll();
            focusChanged(false);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            focusChanged(true);
        }
        break;
    // SDL holds the loop still in the background only once the app has taken
    // these from its queue, so they reach the game before it stops.
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
        // Both events can come for one trip to the background. The second release finds nothing
        // held, but listeners of backgroundChanged may hear true twice in a row.
        ReleaseAll();
        backgroundChanged(true);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        backgroundChanged(false);
        break;
    default:
        break;
    }
}

// ---- touches -----------------------------------------------------------

const Touch* Input::FindTouch(int64_t id) const {
    // An id can be listed twice when a finger lifts and the id comes back within one step. The
    // live touch wins; a lifted one is returned only if there is no other.
    const Touch* lifted = nullptr;
    for (int i = 0; i < touchCount_; ++i) {
        const Touch& t = touches_[static_cast<size_t>(i)];
        if (t.id != id) continue;
        if (!t.ended) return &t;
        lifted = &t;
    }
    return lifted;
}

// Unlike an id, a serial names one particular finger, so a lifted touch is never mistaken for its
// successor. Null once the touch has left the list.
const Touch* Input::FindTouchBySerial(uint32_t serial) const {
    for (int i = 0; i < touchCount_; ++i)
        if (touches_[static_cast<size_t>(i)].serial == serial) return &touches_[static_cast<size_t>(i)];
    return nullptr;
}

Touch* Input::LiveTouch(int64_t id) {
    const Touch* t = FindTouch(id);
    return t && !t->ended ? const_cast<Touch*>(t) : nullptr;
}

void Input::TouchDown(int64_t id, Vec2 p) {
    if (LiveTouch(id)) {  // a down we already had: the finger moved
        TouchMove(id, p);
        return;
    }
    if (touchCount_ == kMaxTouches) {
        // Full: a finger that lifted at this step gives its place up early
        // rather than the new one being lost for as long as it stays down.
        int lifted = -1;
        for (int i = 0; i < touchCount_ && lifted < 0; ++i)
            if (touches_[static_cast<size_t>(i)].ended) lifted = i;
        if (lifted < 0) return;  // more fingers than a hand has: the extra one is not read
        // Closing the gap by shifting, rather than moving the last touch into it, keeps the order
        // of landing.
        for (int i = lifted + 1; i < touchCount_; ++i) touches_[static_cast<size_t>(i - 1)] = touches_[static_cast<size_t>(i)];
        --touchCount_;
    }
    Touch& t = touches_[static_cast<size_t>(touchCount_++)];
    t = Touch{id, nextSerial_++, p, p, true, false};
    if (nextSerial_ == 0) nextSerial_ = 1;  // 0 is no finger
}

void Input::TouchMove(int64_t id, Vec2 p) {
    // Moves of a finger that is not tracked, or has already lifted, are ignored.
    if (Touch* t = LiveTouch(id)) t->position = p;
}

void Input::TouchUp(int64_t id, Vec2 p) {
    if (Touch* t = LiveTouch(id)) {
        t->position = p;
        // The touch stays listed until the next ForgetEdges(), so its end and last position can be
        // read for one step. A tap within one step shows began and ended together.
        t->ended = true;
    }
}

// ---- game controllers --------------------------------------------------

Input::Pad* Input::FindPad(SDL_JoystickID id) {
    // Free slots have a negative id. Checking for that keeps an invalid id of -1 from matching an
    // empty slot.
    for (Pad& p : pads_)
        if (p.id == id && p.id >= 0) return &p;
    return nullptr;
}

int Input::gamepadCount() const {
    int n = 0;
    for (const Pad& p : pads_) n += p.id >= 0;
    return n;
}

void Input::AddPad(int deviceIndex) {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
    if (!gc) {
        Log::Error("Game controller {} cannot be opened: {}", deviceIndex, SDL_GetError());
        return;
    }
    // The index is only good for opening. Later events name the pad by this instance id, so that
    // is what the slot keeps.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
    if (FindPad(id)) {  // OpenDevices() and the added event both report it
        // SDL counts the opens of a controller, so this gives back only the extra one and the pad
        // in its slot stays open.
        SDL_GameControllerClose(gc);
        return;
    }
    for (Pad& p : pads_) {
        if (p.id >= 0) continue;
        p = Pad{};
        p.id = id;
        p.controller = gc;
        const char* name = SDL_GameControllerName(gc);
        Log::Info("Game controller connected: {}", name ? name : "unnamed");
        // Raised once the slot is filled, so a listener can already read the pad.
        gamepadConnected(id);
        return;
    }
    SDL_GameControllerClose(gc);  // more pads than we keep
}

void Input::RemovePad(SDL_JoystickID id) {
    Pad* p = FindPad(id);
    if (!p) return;
    if (p->controller) SDL_GameControllerClose(p->controller);
    *p = Pad{};  // nothing it held stays held
    Log::Info("Game controller disconnected");
    // The slot is free by now, so gamepadCount() no longer includes this pad.
    gamepadDisconnected(id);
}

float Input::GetGamepadAxis(SDL_GameControllerAxis a) const {
    if (a < 0 || a >= SDL_CONTROLLER_AXIS_MAX) return 0.f;
    // All pads act as one: the axis pushed furthest wins and keeps its sign, so -0.8 on one pad
    // and 0.5 on another give -0.8.
    float best = 0.f;
    for (const Pad& p : pads_)
        if (p.id >= 0 && std::fabs(p.axes[a]) > std::fabs(best)) best = p.axes[a];
    return best;
}

bool Input::GetGamepadButton(SDL_GameControllerButton b) const {
    if (b < 0 || b >= SDL_CONTROLLER_BUTTON_MAX) return false;
    for (const Pad& p : pads_)
        if (p.id >= 0 && p.buttons[b].held) return true;
    return false;
}

bool Input::GetGamepadButtonDown(SDL_GameControllerButton b) const {
    if (b < 0 || b >= SDL_CONTROLLER_BUTTON_MAX) return false;
    for (const Pad& p : pads_)
        if (p.id >= 0 && p.buttons[b].down) return true;
    return false;
}

SDL_Scancode Input::FirstKeyDown() const {
    // Starts past SDL_SCANCODE_UNKNOWN, which is the answer for no key. If several went down in
    // one step, the lowest scancode is returned, not the earliest press.
    for (int k = SDL_SCANCODE_UNKNOWN + 1; k < SDL_NUM_SCANCODES; ++k)
        if (keys_[static_cast<size_t>(k)].down) return static_cast<SDL_Scancode>(k);
    return SDL_SCANCODE_UNKNOWN;
}

int Input::FirstGamepadButtonDown() const {
    for (const Pad& p : pads_)
        if (p.id >= 0)
            for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
                if (p.buttons[static_cast<size_t>(b)].down) return b;
    // Button numbers start at 0, so "none" has to be negative.
    return -1;
}

SDL_GameControllerAxis Input::FirstGamepadAxisPushed(bool& plus) const {
    // High enough that a slightly displaced stick is not taken for a deliberate push. `plus` is
    // written only when an axis is found.
    constexpr float kPushed = 0.75f;
    for (const Pad& p : pads_)
        if (p.id >= 0)
            for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
                if (std::fabs(p.axes[static_cast<size_t>(a)]) > kPushed) {
                    plus = p.axes[static_cast<size_t>(a)] > 0.f;
                    return static_cast<SDL_GameControllerAxis>(a);
                }
    return SDL_CONTROLLER_AXIS_INVALID;
}

// ---- accelerometer -----------------------------------------------------

void Input::OpenAccelerometer() {
    if (accelerometer_ || !SDL_WasInit(SDL_INIT_SENSOR)) return;
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        accelerometer_ = SDL_SensorOpen(i);
        if (accelerometer_) {
            hasAccelerometer_ = true;
            Log::Info("Accelerometer opened");
        }
        // Only the first accelerometer listed is tried, whether or not it opened.
        return;
    }
}

void Input::OnSensor(const SDL_SensorEvent& e) {
    // Only sensors we opened report; one that SDL can name as something
    // other than an accelerometer is not ours to read.
    if (SDL_Sensor* s = SDL_WasInit(SDL_INIT_SENSOR) ? SDL_SensorFromInstanceID(e.which) : nullptr;
        s && SDL_SensorGetType(s) != SDL_SENSOR_ACCEL)
        return;
    // An id SDL cannot resolve gives a null sensor and is read all the same, so a queued sensor
    // event works without OpenAccelerometer() having found a device.
    hasAccelerometer_ = true;
    acceleration_ = {e.data[0], e.data[1], e.data[2]};
}

int Input::LoadControllerMappings(const std::string& path) {
    const int added = SDL_GameControllerAddMappingsFromFile(path.c_str());
    if (added < 0)
        Log::Error("Controller mappings {} cannot be read: {}", path, SDL_GetError());
    else
        Log::Info("Controller mappings: {} from {}", added, path);
    return added;
}

void Input::OpenDevices(const std::string& mappingsFile) {
    // Each subsystem fails on its own: without sensors the controllers still work, and the
    // reverse. One that is already running is not started again.
    for (Uint32 sub : {SDL_INIT_GAMECONTROLLER, SDL_INIT_SENSOR})
        if (!SDL_WasInit(sub) && SDL_InitSubSystem(sub) != 0) Log::Info("No {}: {}", sub == SDL_INIT_SENSOR ? "sensors" : "game controllers", SDL_GetError());
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        if (const char* env = SDL_getenv("SDL_GAMECONTROLLERCONFIG"); env && *env)
            Log::Info("Controller mappings from SDL_GAMECONTROLLERCONFIG");
        // With an error code, exists() reports a path it cannot check as missing instead of
        // throwing.
        std::error_code ec;
        if (!mappingsFile.empty() && std::filesystem::exists(mappingsFile, ec)) LoadControllerMappings(mappingsFile);
    }
    // Comes after the mappings, since SDL_IsGameController() accepts only devices SDL has a
    // mapping for.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_IsGameController(i)) AddPad(i);
    OpenAccelerometer();
}

// ---- frame -------------------------------------------------------------

void Input::ReleaseAll() {
    // Goes through Press(), so whatever was held gets an up edge and code waiting for a release
    // sees one.
    for (Edge& k : keys_) Press(k, false);
    for (Edge& b : mouseButtons_) Press(b, false);
    for (int i = 0; i < touchCount_; ++i) {
        Touch& t = touches_[static_cast<size_t>(i)];
        // Tested before the flag is set below, so a finger that has already lifted is not
        // cancelled as well.
        if (!t.ended && forwardToUI) UISystem::PointerCancel(t.id);
        t.ended = true;
    }
    for (Pad& p : pads_) {
        for (Edge& b : p.buttons) Press(b, false);
        // An axis has no release event to wait for; it reads 0 until the pad next reports it.
        p.axes.fill(0.f);
    }
}

void Input::ForgetEdges() {
    // held is left alone: it changes only when an event says so or ReleaseAll() is called.
    for (Edge& k : keys_) k.down = k.up = false;
    for (Edge& b : mouseButtons_) b.down = b.up = false;
    for (Pad& p : pads_)
        for (Edge& b : p.buttons) b.down = b.up = false;
    wheel_ = 0.f;
    // Packs the list in place: `out` never runs ahead of `i`, so no unread touch is overwritten.
    // With the middle one of three lifted, the first and third remain, in that order.
    int out = 0;
    for (int i = 0; i < touchCount_; ++i) {
        Touch& t = touches_[static_cast<size_t>(i)];
        if (t.ended) continue;
        t.began = false;
        touches_[static_cast<size_t>(out++)] = t;
    }
    touchCount_ = out;
}

}  // namespace platform
