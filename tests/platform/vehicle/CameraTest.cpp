#include "VehicleFixture.h"
#include "platform/vehicle/VehicleCamera.h"

namespace vehicle_test {

// Frames that do not line up with the physics steps: the camera must follow
// the car as drawn (between steps), so the car does not shake on screen.
TEST_F(VehicleTest, ChaseCameraFollowsTheDrawnCarWithoutShaking) {
    VehicleController* car = VehicleManager::Get().Spawn(kCar, {0.f, 0.6f, 100.f}, Quat(1.f, 0.f, 0.f, 0.f),
                                                         VehicleManager::SpawnMode::Player);
    car->SetInputSource(VehicleController::InputSource::Script);
    GameObject* camGo = GameObject::Create("Camera");
    auto* cam = camGo->AddComponent<VehicleCamera>();
    Step(5);
    DriveTo(*car, 90.f);
    float lo = 1e9f, jump = 0.f, fwdMin = 1.f, last = -1.f;
    const float frames[] = {1.f / 60.f, 1.f / 45.f, 1.f / 75.f};
    for (int i = 0; i < 240; ++i) {
        car->SetInput(VehicleInput{1.f, 0.f, 0.f, false, false});
        world->Frame(frames[i % 3]);
        Vec3 drawn;
        Quat rot;
        car->rigidbody()->InterpolatedPose(world->interpolationAlpha(), drawn, rot);
        if (i < 60) continue;
        const float d = glm::length(camGo->transform().position() - drawn);
        lo = std::min(lo, d);
        if (last >= 0.f) jump = std::max(jump, std::abs(d - last));
        last = d;
        fwdMin = std::min(fwdMin, glm::dot(camGo->transform().forward(), glm::normalize(drawn - camGo->transform().position())));
    }
    EXPECT_LT(jump, 0.02f);  // no frame-to-frame shake
    EXPECT_GT(fwdMin, 0.97f);  // the car stays in the middle of the view
    EXPECT_GT(lo, cam->distance * 0.9f);
}

TEST_F(VehicleTest, CameraViewsGlideFromOneToTheNext) {
    VehicleController* car = Car();
    GameObject* camGo = GameObject::Create("Camera");
    auto* cam = camGo->AddComponent<VehicleCamera>();
    cam->SetTarget(car);
    Step(30);
    const Vec3 chase = camGo->transform().position();
    cam->SetMode(VehicleCamera::Mode::WheelCloseUp);
    Step();
    const Vec3 first = camGo->transform().position();
    EXPECT_LT(glm::length(first - chase), 0.5f);  // no jump
    float biggest = 0.f;
    Vec3 last = first;
    for (int i = 0; i < 120; ++i) {
        Step();
        biggest = std::max(biggest, glm::length(camGo->transform().position() - last));
        last = camGo->transform().position();
    }
    const Vec3 wheel = car->wheels[0].pivot->position();
    EXPECT_LT(glm::length(last - wheel), 2.6f);
    EXPECT_LT(biggest, 0.6f);
    cam->SetMode(VehicleCamera::Mode::Fixed);
    Step(120);
    EXPECT_LT(glm::length(camGo->transform().position() - car->transform().TransformPoint(cam->fixedOffset)), 0.05f);
}

}  // namespace vehicle_test
