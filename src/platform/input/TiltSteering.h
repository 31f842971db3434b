#pragma once
// Steering by rolling the device like a wheel held in both hands, read from
// the accelerometer. Without one (a desktop), a key pair rolls a pretend
// device that levels out again when the keys are let go.
#include <SDL2/SDL.h>

#include "platform/input/ControlTuning.h"

namespace platform {

class Input;

class TiltSteering {
public:
    // Steer -1..1 (+ right) before the sensitivity factor.
    float Update(const Input& in, float dt, const ControlTuning& tuning);
    // Degrees, + when the device is turned clockwise.
    float roll() const { return roll_; }
    // The current roll becomes the rest position.
    void Calibrate() { neutral_ = roll_; }
    float neutral() const { return neutral_; }
    void Reset();

    // How the screen sits on the device; SDL reports it where it knows.
    void SetOrientation(SDL_DisplayOrientation o) { orientation_ = o; }
    SDL_DisplayOrientation orientation() const { return orientation_; }

    SDL_Scancode leftKey = SDL_SCANCODE_Q;
    SDL_Scancode rightKey = SDL_SCANCODE_E;

private:
    float RollFromGravity(const Vec3& a) const;

    SDL_DisplayOrientation orientation_ = SDL_ORIENTATION_LANDSCAPE;
    float roll_ = 0.f;
    float neutral_ = 0.f;
    float standIn_ = 0.f;
    bool haveSample_ = false;
};

}  // namespace platform
