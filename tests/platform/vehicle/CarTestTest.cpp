#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/CarTest.h"
#include "platform/vehicle/VehicleManager.h"

namespace vehicle_test {

using namespace platform;

TEST(CarTest, TheCarMeetsItsTopSpeedAndDriftTargets) {
    const CarTestResult r = MeasureCar("1");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.templateName, "cars/Car01");
    EXPECT_TRUE(r.topSpeedOnTarget()) << r.topSpeed << " of " << r.maxSpeedSetting;
    EXPECT_TRUE(r.driftOnTarget()) << r.turnSlipTime;
    EXPECT_GT(r.zeroTo100, 3.f);
    EXPECT_LT(r.zeroTo100, 12.f);
    EXPECT_GT(r.brakeDistance, 25.f);
    EXPECT_LT(r.brakeDistance, 60.f);
}

// On the keyboard a tap changes lane and a hold takes a corner: a 0.3 s tap
// turns the car a few degrees (less at 100 km/h than at 50, where the same
// heading moves it sideways twice as fast), and holding the key brings it
// round a right angle at 40 km/h in under two and a half seconds; at 80 km/h
// a tap one way and one the other change lane.
TEST(CarTest, KeyboardTapChangesLaneAndHoldTakesACorner) {
    for (const char* car : {"1", "8"}) {
        SCOPED_TRACE(car);
        const float tap50 = MeasureSteerTap(car, 50.f, 0.3f);
        const float tap80 = MeasureSteerTap(car, 80.f, 0.3f);
        const float tap100 = MeasureSteerTap(car, 100.f, 0.3f);
        EXPECT_GT(tap50, 5.f);
        EXPECT_LT(tap50, 12.f);
        EXPECT_GT(tap80, 3.f);  // about 2 m/s sideways: one lane in under two seconds
        EXPECT_LT(tap80, 8.f);
        EXPECT_GT(tap100, 2.5f);
        EXPECT_LT(tap100, tap50);
        const float hold = MeasureCornerHold(car, 40.f);
        EXPECT_GT(hold, 1.f);
        EXPECT_LT(hold, 2.5f);
        // Two taps put the car a lane over (3 to 3.5 m), running straight again.
        float shift = 0.f, heading = 0.f;
        MeasureLaneChange(car, 80.f, shift, heading);
        EXPECT_GT(shift, 2.5f);
        EXPECT_LT(shift, 5.f);
        EXPECT_LT(std::abs(heading), 3.f);
    }
}

TEST(CarTest, PrintsTheFiguresAndTellsAnUnknownCar) {
    std::ostringstream out;
    EXPECT_EQ(RunCarTest("cars/Car01", out), 0);
    const std::string text = out.str();
    for (const char* line : {"Top speed: ", "0-100 km/h: ", "100-0 km/h: ", "Handbrake turn at 80 km/h: ",
                             "Keyboard: 0.3 s steering tap turns "})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    std::ostringstream bad;
    EXPECT_EQ(RunCarTest("42", bad), 2);
    EXPECT_NE(bad.str().find("could not be built"), std::string::npos);
}

}  // namespace vehicle_test
