// Off-screen pictures of the props: the mega ramp from its start, the car in
// the air over its gap, a jump course with its score rings, and the city's
// props scattered by the car driving through them.
//   prop_shots /tmp/shots [width height]
#include <cstdio>
#include <string>

#include "platform/content/Content.h"
#include "platform/content/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"
#include "CityShot.h"
#include "support/ShotProgram.h"

using namespace platform;

int main(int argc, char** argv) {
    testing_support::ShotProgram shots;
    if (!shots.Open(argc, argv, "tarmaq-prop-shots")) return 1;
    World& world = shots.world();
    VehicleInput drive;
    testing_support::CityShot city;
    if (!testing_support::OpenCity(world, drive, city)) return 1;
    VehicleController* car = city.car;
    VehicleCamera* cam = city.cam;
    car->SetInvulnerable(true);

    auto shot = [&](const char* name) {
        const std::string file = shots.Save(std::string("props-") + name + ".png");
        const Vec3 p = car->transform().position();
        std::printf("%s  (car at %.1f, %.1f, %.1f, %.0f km/h, %s)\n", file.c_str(), p.x, p.y, p.z, car->speed(),
                    car->grounded() ? "on the ground" : "in the air");
    };
    auto seconds = [&](float s) { shots.Seconds(s); };
    auto put = [&](const Vec3& at, const Vec3& facing) {
        car->Transport(at, LookRotation(glm::normalize(facing)));
        car->SetCanControl(true);  // a course's finish takes the car
        drive = VehicleInput{};
        seconds(0.8f);
    };
    // Flat out towards -Z until the car is past `z` and in the air.
    auto takeOff = [&](float z) {
        drive = VehicleInput{1.f, 0.f, 0.f, false, false};
        for (int i = 0; i < 900 && !(car->transform().position().z < z && !car->grounded()); ++i) world.Step(1);
    };

    // The city's props on the sidewalk of the avenue, and the car through them.
    put({-728.f, 0.9f, -93.3f}, {1.f, 0.f, 0.f});
    cam->SetMode(VehicleCamera::Mode::FarChase);
    seconds(0.5f);
    shot("street");
    drive = VehicleInput{1.f, 0.f, 0.f, false, false};
    seconds(4.5f);
    shot("scattering");
    drive = VehicleInput{0.f, 1.f, 0.f, false, false};
    seconds(1.5f);
    shot("scattered");

    // The mega ramp: from the start, then from the top of the tower flat out over the gap.
    GameObject* ramp = Content::Instantiate("missions/courses/Level_MegaRamp_01");
    if (!ramp) return 1;
    const Vec3 origin = ramp->transform().position();
    put(origin + Vec3(0.f, 1.f, 0.f), {0.f, 0.f, -1.f});
    seconds(0.5f);
    shot("megaramp-start");
    cam->SetMode(VehicleCamera::Mode::ThirdPerson);
    put(origin + Vec3(0.f, 13.f, -25.f), {0.f, 0.f, -1.f});
    takeOff(origin.z - 97.f);  // 7 m past the lip
    cam->SetMode(VehicleCamera::Mode::FarChase);
    world.Step(8);
    shot("megaramp-air");
    seconds(3.f);
    GameObject::Destroy(ramp);
    seconds(0.1f);

    // A jump course and its rings, from the run-up.
    GameObject* jump = Content::Instantiate("missions/courses/Level_Jump_02");
    if (!jump) return 1;
    const Vec3 j = jump->transform().position();
    put(j + Vec3(0.f, 1.f, 6.f), {0.f, 0.f, -1.f});
    seconds(0.5f);
    shot("jump-targets");
    takeOff(j.z - 80.f);
    world.Step(10);
    shot("jump-air");
    GameObject::Destroy(jump);
    seconds(0.1f);

    // The hill's launch ramp, met from the top terrace the way the hill's own
    // ramps lead up (towards -Z), then taken flat out.
    GameObject* launch = GameObject::Find("LaunchRamp");
    if (!launch) return 1;
    const Vec3 l = launch->transform().position();
    put(l + Vec3(0.f, 0.5f, 16.f), {0.f, 0.f, -1.f});
    seconds(0.5f);
    shot("hill-launch-ramp");
    takeOff(l.z - 8.f);
    world.Step(10);
    shot("hill-launch-air");
    return shots.ExitCode();
}
