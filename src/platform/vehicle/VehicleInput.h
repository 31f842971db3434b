#pragma once
// What a driver (the player's controls, an AI, a test) asks of a car in one
// step. Any struct with the same five members converts (DrivingInput does).
namespace platform {

struct VehicleInput {
    float throttle = 0.f;  // 0..1
    float brake = 0.f;     // 0..1; held at a standstill it reverses
    float steer = 0.f;     // -1..1, + is right
    bool handbrake = false;
    bool nitro = false;    // held: asks for a boost (one charge per boost)

    template <class In>
    static VehicleInput From(const In& in) {
        return VehicleInput{static_cast<float>(in.throttle), static_cast<float>(in.brake),
                            static_cast<float>(in.steer), static_cast<bool>(in.handbrake),
                            static_cast<bool>(in.nitro)};
    }
    bool Any() const { return throttle > 0.05f || brake > 0.05f || steer > 0.05f || steer < -0.05f || handbrake || nitro; }
};

}  // namespace platform
