// The player's car sliding round the shipped city, handbrake turn after
// handbrake turn: tyre smoke, skid marks laid and fading, the engine, the
// squeal and now and then the nitro, with traffic and police about. After
// warm-up no frame allocates, apart from the frames in which the game writes
// a log line or pays for a cash prop. Free-ride rewards are off (the car is
// in a mission's play mode): paying a drift flies cash to the HUD, an event
// with its own animation rather than a steady frame.
#include <memory>

#include "content/ContentFixture.h"
#include "game/progress/GameConstants.h"
#include "game/progress/PlayingMode.h"
#include "game/progress/UserProgress.h"
#include "platform/bus/Bus.h"
#include "platform/content/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/input/DrivingControls.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/traffic/TrafficNetwork.h"
#include "platform/render/ParticleSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/vehicle/VehicleAudio.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleEffects.h"
#include "platform/vehicle/VehicleManager.h"
#include "support/AllocationCounter.h"

using namespace platform;

namespace {

class CityEffects : public content_test::ContentTest {};

TEST_F(CityEffects, SlidingWithSmokeSkidMarksAndEngineSoundAllocatesNothing) {
    Random::Seed(9);
    int frame = 0;
    auto world = std::make_unique<World>();
    VehicleManager::Get().SetPlayerInput([&frame] {
        const int t = frame % 200;
        VehicleInput in;
        in.throttle = t < 90 ? 1.f : 0.6f;
        in.steer = t < 90 ? 0.f : 1.f;
        in.handbrake = t >= 90 && t < 130;
        return in;
    });
    ASSERT_TRUE(SceneManager::LoadSceneNow("GameScene"));
    world->Step(60 * 3);
    VehicleController* car = VehicleManager::Get().playerVehicle();
    ASSERT_NE(car, nullptr);
    car->SetInvulnerable(true);
    game::UserProgress::SetPlayingMode(game::PlayingMode::MissionMode);
    auto* fx = car->gameObject().GetComponentInChildren<VehicleEffects>();
    auto* sound = car->gameObject().GetComponentInChildren<VehicleAudio>();
    ASSERT_TRUE(fx && sound);

    LogCapture log;
    // A cash prop picked up or any other pay-out is an event with its own
    // screen animation, not a steady frame.
    bool rewarded = false;
    using game::GameConstants;
    auto paid = [&rewarded](game::RewardType, float, float) { rewarded = true; };
    const Connection drift = Bus::Listen(GameConstants::PLAYER_DRIFT_REWARD_EVENT, paid);
    const Connection air = Bus::Listen(GameConstants::PLAYER_IN_AIR_REWARD_EVENT, paid);
    const Connection speed = Bus::Listen(GameConstants::PLAYER_SPEED_REWARD_EVENT, paid);
    const Connection cash = Bus::Listen(GameConstants::CASH_RECEIVE_REWARD_EVENT, [&rewarded] { rewarded = true; });
    const Connection money = Bus::Listen(GameConstants::MONEY_CHANGED_EVENT, [&rewarded](int) { rewarded = true; });
    long silentAllocations = 0;
    int smokeFrames = 0, squealFrames = 0, engineFrames = 0, flameFrames = 0;
    auto frameOnce = [&](bool counting) {
        if (frame % 200 == 0) {
            // Back onto a lane every turn, so the car never ends up stuck.
            car->SetNitroCount(3);
            if (auto hit = TrafficNetwork::Current()->RandomPointInRing(car->transform().position(), 0.f, 300.f, Vec3(0.f)))
                car->Transport(hit->point + Vec3(0.f, 0.6f, 0.f), LookRotation(hit->container->DirectionAt(hit->lane, hit->along)));
        }
        if (frame % 200 == 20) car->UseNitro();
        const size_t lines = log.Lines().size();
        if (counting) alloccount::Start();
        world->Step(1);
        const long n = counting ? alloccount::Stop() : 0;
        if (log.Lines().size() == lines && !rewarded) silentAllocations += n;
        rewarded = false;
        if (counting) {
            smokeFrames += fx->smoke(0)->particleCount() > 0;
            squealFrames += sound->squeal()->isPlaying();
            engineFrames += sound->engine()->isPlaying();
            flameFrames += fx->flameOn();
        }
        ++frame;
    };
    for (int i = 0; i < 60 * 40; ++i) frameOnce(false);  // every strip of the ring used at least once
    const long marks = fx->marksLaid();
    for (int i = 0; i < 60 * 20; ++i) frameOnce(true);
    EXPECT_EQ(silentAllocations, 0) << "heap allocations in frames that wrote no log line";
    EXPECT_GT(fx->marksLaid() - marks, 100) << "skid marks were laid";
    EXPECT_GT(smokeFrames, 200);
    EXPECT_GT(squealFrames, 100);
    EXPECT_GT(flameFrames, 60);
    EXPECT_GT(engineFrames, 60 * 19) << "the engine is heard (a teleport leaves the camera out of earshot a moment)";
    world.reset();
}

// The city's camera answers the camera key, as the game wires its controls.
TEST_F(CityEffects, TheCameraKeyChangesTheCityView) {
    auto world = std::make_unique<World>();
    DrivingControls::Get();
    VehicleManager::Get().SetPlayerInput([] { return VehicleInput::From(DrivingControls::Get().Current()); });
    ASSERT_TRUE(SceneManager::LoadSceneNow("GameScene"));
    world->Step(30);
    ASSERT_NE(Camera::main(), nullptr);
    auto* cam = Camera::main()->GetComponent<VehicleCamera>();
    ASSERT_NE(cam, nullptr);
    for (VehicleCamera::Mode want : {VehicleCamera::Mode::FarChase, VehicleCamera::Mode::Bonnet, VehicleCamera::Mode::ThirdPerson}) {
        for (bool down : {true, false}) {
            SDL_Event e{};
            e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.keysym.scancode = SDL_SCANCODE_C;
            Input::Get().QueueEvent(e);
            world->Step(1);
        }
        EXPECT_EQ(cam->GetMode(), want);
    }
    world.reset();
}

}  // namespace
