#include <gtest/gtest.h>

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

TEST(CarTest, PrintsTheFiguresAndTellsAnUnknownCar) {
    std::ostringstream out;
    EXPECT_EQ(RunCarTest("cars/Car01", out), 0);
    const std::string text = out.str();
    for (const char* line : {"Top speed: ", "0-100 km/h: ", "100-0 km/h: ", "Handbrake turn at 80 km/h: "})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    std::ostringstream bad;
    EXPECT_EQ(RunCarTest("42", bad), 2);
    EXPECT_NE(bad.str().find("could not be built"), std::string::npos);
}

}  // namespace vehicle_test
