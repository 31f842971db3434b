#pragma once
// What the driver asks of the car this frame, whatever the device.
namespace platform {

struct DrivingInput {
    float throttle = 0.f;  // 0..1
    float brake = 0.f;     // 0..1 (reverse once stopped is the car's business)
    float steer = 0.f;     // -1..1, + is right
    bool handbrake = false;
    bool nitro = false;
    bool horn = false;
    // Edges: true only on the frame the button went down.
    bool cameraNext = false;
    bool pause = false;
    bool reset = false;
};

}  // namespace platform
