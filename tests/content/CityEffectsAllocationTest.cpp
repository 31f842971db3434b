// The player's car sliding round the shipped city, handbrake turn after
// handbrake turn: tyre smoke, skid marks laid and fading, the engine, the
// squeal and now and then the nitro, with traffic and police about. After
// warm-up no frame allocates, apart from the frames in which the game writes
// a log line (the capture keeps every line). Free-ride rewards are off (the
// car is in a mission's play mode); the pay-outs have a test of their own.
#include <functional>
#include <memory>
#include <vector>

#include "content/ContentFixture.h"
#include "game/driving/FlyingCash.h"
#include "game/driving/rewards/Cash.h"
#include "game/driving/rewards/RewardType.h"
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
        if (log.Lines().size() == lines) silentAllocations += n;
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

// Free ride's pay-outs in the shipped city: a record paid with the flying
// cash, its message on the HUD, and cash props picked up by the car, again
// and again, the first of each included. With no capture listening a log
// line costs no heap, so every frame counts: the pay-out, the notes flying,
// the message fading, the pickup and its burst allocate nothing.
TEST_F(CityEffects, PayOutsAndCashPickupsAllocateNothing) {
    auto world = std::make_unique<World>();
    VehicleManager::Get().SetPlayerInput([] { return VehicleInput{}; });
    ASSERT_TRUE(SceneManager::LoadSceneNow("GameScene"));
    game::UserProgress::SetPlayingMode(game::PlayingMode::OpenWorldMode);
    world->Step(60 * 3);
    VehicleController* car = VehicleManager::Get().playerVehicle();
    ASSERT_NE(car, nullptr);
    car->SetInvulnerable(true);
    std::vector<GameObject*> cash;
    GameObject::FindGameObjectsWithTag("Cash", cash);
    ASSERT_GE(cash.size(), 4u);
    // A save that has been played: its money is stored already.
    game::UserProgress::SetMoney(game::UserProgress::Money());
    const int moneyBefore = game::UserProgress::Money();

    long allocations = 0;
    int frames = 0;
    // One frame, with what the game does in it before it runs.
    auto frame = [&](const std::function<void()>& before) {
        alloccount::Start();
        if (before) before();
        world->Step(1);
        const long n = alloccount::Stop();
        allocations += n;
        ++frames;
    };
    const Vec3 parked = car->transform().position();
    const Quat facing = car->transform().rotation();
    for (size_t round = 0; round < 4; ++round) {
        // A record drift: its message shows while the car slides, then it pays.
        for (int i = 0; i < 30; ++i)
            frame([i] {
                Bus::Broadcast(game::GameConstants::PLAYER_DRIFT_REWARD_EVENT, game::RewardType::DRIFT_DURATION,
                               10.f + static_cast<float>(i), 1.f);
            });
        frame([] { game::FlyingCash::Pay(25); });
        for (int i = 0; i < 60 * 3; ++i) frame(nullptr);
        // A cash prop under the car.
        const Vec3 at = cash[round]->transform().position();
        frame([&] { car->Transport(at + Vec3(0.f, 0.6f, 0.f), facing); });
        for (int i = 0; i < 60 * 3; ++i) frame(nullptr);
        frame([&] { car->Transport(parked, facing); });
        for (int i = 0; i < 30; ++i) frame(nullptr);
    }
    EXPECT_EQ(allocations, 0) << "heap allocations in " << frames << " frames";
    int picked = 0;
    for (size_t i = 0; i < 4; ++i) picked += !cash[i]->activeSelf();
    EXPECT_EQ(picked, 4);
    EXPECT_EQ(game::UserProgress::Money() - moneyBefore, 4 * 25 + 4 * game::Cash::kValue);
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
