// Drives the player's car in the city off-screen and writes PNGs of how it
// feels: a handbrake slide with its smoke and skid marks, the nitro flame,
// and each camera view (chase, far chase, bonnet, and the chase view turned
// round while reversing); last, the lamps at dusk (braking on high beam from
// behind, then the headlamps and their light on the road from ahead).
//   feel_shots /tmp/shots [width height]
#include <cstdio>
#include <string>

#include "platform/content/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleEffects.h"
#include "platform/vehicle/VehicleManager.h"
#include "CityShot.h"
#include "support/ShotProgram.h"

using namespace platform;

int main(int argc, char** argv) {
    testing_support::ShotProgram shots;
    if (!shots.Open(argc, argv, "tarmaq-feel-shots")) return 1;
    World& world = shots.world();
    VehicleInput drive;
    testing_support::CityShot city;
    if (!testing_support::OpenCity(world, drive, city)) return 1;
    VehicleController* car = city.car;
    VehicleCamera* cam = city.cam;
    auto* fx = car->gameObject().GetComponentInChildren<VehicleEffects>(true);

    auto shot = [&](const char* name) {
        const std::string file = shots.Save(std::string("feel-") + name + ".png");
        std::printf("%s  (%.0f km/h, slide %.2f, marks %d)\n", file.c_str(), car->speed(), fx ? fx->slide() : 0.f,
                    fx ? fx->liveStrips() : 0);
    };
    auto seconds = [&](float s) { shots.Seconds(s); };

    // Backing away fast: the chase view turns to look where the car goes.
    drive = VehicleInput{0.f, 1.f, 0.f, false, false};
    seconds(3.f);
    shot("reverse");
    drive = VehicleInput{1.f, 0.f, 0.f, false, false};
    seconds(4.f);
    shot("chase");
    cam->SetMode(VehicleCamera::Mode::FarChase);
    seconds(0.6f);
    shot("far-chase");
    cam->SetMode(VehicleCamera::Mode::Bonnet);
    seconds(0.6f);
    shot("bonnet");
    cam->SetMode(VehicleCamera::Mode::ThirdPerson);

    // A handbrake turn: the tail steps out and smokes, the tyres write on the road.
    drive = VehicleInput{1.f, 0.f, 0.f, false, false};
    seconds(4.f);
    drive = VehicleInput{0.4f, 0.f, 1.f, true, false};
    seconds(0.7f);
    drive = VehicleInput{0.8f, 0.f, 0.5f, false, false};
    seconds(0.4f);
    shot("drift");
    drive = VehicleInput{0.f, 1.f, 0.f, false, false};
    seconds(1.5f);
    cam->SetMode(VehicleCamera::Mode::FarChase);
    seconds(0.8f);
    shot("skid-marks");
    cam->SetMode(VehicleCamera::Mode::ThirdPerson);

    // Nitro from a roll.
    drive = VehicleInput{1.f, 0.f, 0.f, false, false};
    seconds(1.5f);
    car->SetNitroCount(2);
    car->UseNitro();
    seconds(0.7f);
    shot("nitro");

    // Dusk, so the lamps tell: a dim sun and a dark sky.
    RenderSettings& sky = RenderSettings::Current();
    sky.ambient = Color(0.17f, 0.18f, 0.26f, 1.f);
    sky.fogColor = sky.skyHorizon = Color(0.16f, 0.15f, 0.24f, 1.f);
    sky.skyTop = Color(0.04f, 0.05f, 0.13f, 1.f);
    if (Light* sun = Light::sun()) sun->intensity = 0.12f;
    car->SwitchLights();
    car->SwitchLights();  // high beam
    drive = VehicleInput{0.f, 1.f, 0.f, false, false};
    seconds(0.4f);
    shot("lamps-braking");
    // Slowed on the handbrake and creeping on, seen from ahead and above.
    drive = VehicleInput{0.f, 0.f, 0.f, true, false};
    seconds(2.f);
    drive = VehicleInput{0.2f, 0.f, 0.f, false, false};
    seconds(0.3f);
    cam->SetEnabled(false);
    Transform& eye = Camera::main()->transform();
    eye.SetPosition(car->transform().TransformPoint({2.5f, 2.2f, -11.f}));
    eye.LookAt(car->transform().TransformPoint({0.f, 0.2f, -2.f}));
    shot("lamps-front");
    return shots.ExitCode();
}
