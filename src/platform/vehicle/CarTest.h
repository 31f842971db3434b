#pragma once
// Drives one car on a flat test ground, headless, and measures it: top
// speed, 0-100 km/h, 100-0 km/h braking distance, and the rear slip of a
// handbrake turn at 80 km/h; and how the keyboard steers it (a short tap
// of a steering key at a cruise, and how long a right-angle corner takes).
#include <iosfwd>
#include <string>
#include <string_view>

namespace platform {

struct CarTestResult {
    bool ok = false;            // the car could be built and measured
    std::string templateName;
    float maxSpeedSetting = 0.f;  // km/h
    float topSpeed = 0.f;         // km/h
    float zeroTo100 = -1.f;       // s; -1 when 100 km/h was never reached
    float brakeDistance = -1.f;   // m from 100 km/h to a stop
    float turnPeakSlip = 0.f;     // largest |rear slip| in the handbrake turn
    float turnSlipTime = 0.f;     // s with |rear slip| > 0.25 in the handbrake turn

    // The figures the cars are built to: top speed within 5% of the setting
    // and a handbrake turn that slides for at least half a second.
    // Keyboard steering, through the real controls: heading change in
    // degrees after a 0.3 s tap of a steering key at 50 and 100 km/h, and
    // seconds of holding the key at 40 km/h for a 90 degree corner (-1 if
    // it never came round).
    float tap50 = 0.f;
    float tap100 = 0.f;
    float cornerHold40 = -1.f;
    // A lane change at 80 km/h on the keys: a 0.3 s tap right, a 0.3 s tap
    // left 1.5 s after it; metres moved sideways and the heading left after.
    float laneShift80 = 0.f;
    float laneHeading80 = 0.f;

    bool topSpeedOnTarget() const { return topSpeed >= 0.95f * maxSpeedSetting && topSpeed <= 1.05f * maxSpeedSetting; }
    bool driftOnTarget() const { return turnSlipTime >= 0.5f; }
};

// `car` is a car id from the car list ("3") or a template name
// ("cars/Car03"). Makes its own World: none may be current.
CarTestResult MeasureCar(std::string_view car);

// Cruises the car at `kmh` on the test ground, taps the steer-right key for
// `tapSeconds` through the driving controls and returns the heading change
// in degrees once the car runs straight again. Makes its own World. NaN when
// the car cannot be built.
float MeasureSteerTap(std::string_view car, float kmh, float tapSeconds);
// Seconds the steer-right key is held at a `kmh` cruise until the car has
// turned 90 degrees; -1 if it does not within 6 s.
float MeasureCornerHold(std::string_view car, float kmh);

// The lane change above at `kmh`: sideways metres and the heading left
// (degrees) two seconds after the second tap. NaN when the car cannot be built.
void MeasureLaneChange(std::string_view car, float kmh, float& shift, float& heading);

// Prints the figures and whether they meet the targets; returns the process
// exit code (0 on target, 1 off target, 2 when the car cannot be tested).
int RunCarTest(std::string_view car, std::ostream& out);

}  // namespace platform
