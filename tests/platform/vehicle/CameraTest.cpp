#include "VehicleFixture.h"
#include <SDL2/SDL.h>

#include "platform/input/DrivingControls.h"
#include "platform/input/Input.h"
#include "platform/physics/Layers.h"
#include "platform/vehicle/VehicleCamera.h"

namespace vehicle_test {

// Frames that do not line up with the physics steps: the camera must follow
// the car as drawn (between steps), so the car does not shake on screen.
TEST_F(VehicleTest, ChaseCameraFollowsTheDrawnCarWithoutShaking) {
    VehicleController* car = VehicleManager::Get().Spawn(kCar, {0.f, 0.6f, 100.f}, Quat(1.f, 0.f, 0.f, 0.f),
                                                         VehicleManager::SpawnMode::Player);
    // Lets the SetInput calls in the loop drive the car although it was spawned as the player's.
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
        // The first 60 frames are left for the camera to settle behind the car.
        if (i < 60) continue;
        const float d = glm::length(camGo->transform().position() - drawn);
        lo = std::min(lo, d);
        // A distance is never negative, so the starting -1 keeps the first measured frame from
        // counting as a jump.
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

namespace vehicle_test {

// Something tall behind the car (a wall, a van's body): the chase camera is
// pulled in front of it instead of looking from inside it, and once the way
// is clear it eases back out to its distance.
TEST_F(VehicleTest, ChaseCameraIsPulledInFrontOfWhatStandsBehindTheCar) {
    struct Case {
        const char* name;
        bool body;
        Vec3 size;
        float behind;  // m behind the car's centre
    };
    const Case cases[] = {{"wall", false, {10.f, 6.f, 0.6f}, 4.5f}, {"van", true, {2.4f, 3.2f, 6.f}, 6.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VehicleController* car = Car({0.f, 0.6f, 0.f});
        GameObject* camGo = GameObject::Create("Camera");
        auto* cam = camGo->AddComponent<VehicleCamera>();
        cam->SetTarget(car);
        for (VehicleCamera::Mode mode : {VehicleCamera::Mode::ThirdPerson, VehicleCamera::Mode::FarChase}) {
            cam->SetMode(mode);
            GameObject* block = StaticBox("Block", {0.f, c.size.y / 2.f, c.behind}, c.size);
            if (c.body) block->AddComponent<Rigidbody>()->SetIsKinematic(true);
            Step(90);
            const Vec3 eye = camGo->transform().position();
            std::vector<Collider*> inside;
            PhysicsWorld::Get().OverlapSphere(eye, 0.2f, Layers::kAll, inside);
            EXPECT_TRUE(inside.empty()) << "the camera is inside something";
            EXPECT_LT(eye.z, c.behind - c.size.z / 2.f);  // on the car's side of it
            EXPECT_GT(glm::length(eye - car->transform().position()), 0.6f);
            GameObject::Destroy(block);
            Step(120);
            EXPECT_NEAR(cam->clearDistance(), glm::length(camGo->transform().position() - (car->transform().position() + kUp * cam->lookHeight)), 0.05f);
            EXPECT_GT(camGo->transform().position().z, mode == VehicleCamera::Mode::FarChase ? 9.f : 5.5f);
        }
        GameObject::Destroy(camGo);
        GameObject::Destroy(&car->gameObject());
        Step();
    }
}

// C steps through the driving views when the camera is set to; the
// garage's camera (not set to) stays where its screen puts it.
TEST_F(VehicleTest, CameraKeyStepsThroughTheDrivingViews) {
    VehicleController* car = Car();
    DrivingControls::Get();
    auto* cam = GameObject::Create("Camera")->AddComponent<VehicleCamera>();
    cam->SetTarget(car);
    auto press = [this] {
        for (bool down : {true, false}) {
            SDL_Event e{};
            e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.keysym.scancode = SDL_SCANCODE_C;
            Input::Get().QueueEvent(e);
            Step();
        }
    };
    press();
    EXPECT_EQ(cam->GetMode(), VehicleCamera::Mode::ThirdPerson);
    cam->cycleViews = true;
    using M = VehicleCamera::Mode;
    for (M want : {M::FarChase, M::Bonnet, M::ThirdPerson, M::FarChase}) {
        press();
        EXPECT_EQ(cam->GetMode(), want);
    }
    cam->SetMode(M::WheelCloseUp);
    cam->NextMode();
    EXPECT_EQ(cam->GetMode(), M::ThirdPerson);
}

// Backing up fast, the chase view turns round to look where the car goes;
// driving forward again it swings back behind.
TEST_F(VehicleTest, ChaseCameraLooksAheadWhileReversingFast) {
    VehicleController* car = Car();
    GameObject* camGo = GameObject::Create("Camera");
    auto* cam = camGo->AddComponent<VehicleCamera>();
    cam->SetTarget(car);
    auto inFront = [&] {
        return glm::dot(camGo->transform().position() - car->transform().position(), car->transform().forward()) > 0.f;
    };
    Step(30);
    EXPECT_FALSE(inFront());
    for (int i = 0; i < 300 && car->speed() < 25.f; ++i) {
        car->SetInput(VehicleInput{0.f, 1.f, 0.f, false, false});
        Step();
    }
    ASSERT_LT(car->forwardSpeed() * 3.6f, -cam->reverseViewSpeed);
    Seconds(1.f);
    EXPECT_TRUE(cam->reverseView());
    EXPECT_TRUE(inFront());
    for (int i = 0; i < 1500 && car->forwardSpeed() < 8.f; ++i) {
        car->SetInput(VehicleInput{1.f, 0.f, 0.f, false, false});
        Step();
    }
    Seconds(1.f);
    EXPECT_FALSE(cam->reverseView());
    EXPECT_FALSE(inFront());
}

}  // namespace vehicle_test
