/*
 * Checks the audio manager's music and sound channels against the stored volume settings, and the
 * police siren and mission jingle that share the sound channel. Make creates the manager and runs
 * one frame, in which it applies the stored volumes, so a test that depends on a setting stores it
 * beforehand. Seconds then moves the world on in fixed frames, and the tests read volume, clip and
 * playing state from the sources. Cars are covered too, as the sound setting also scales their
 * engines.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/driving/AudioManager.h"
#include "game/progress/UserProgress.h"
#include "game/support/GameTestSupport.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/vehicle/VehicleAudio.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

using namespace game;
using platform::AudioSource;
using platform::GameObject;
using platform::Time;
using platform::VehicleManager;
using platform::World;

namespace {

// A fixed frame length keeps the fade timings below the same on every run.
constexpr float kFrame = 1.f / 60.f;

class AudioTest : public test::ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        world = std::make_unique<World>();
    }
    void TearDown() override {
        // The world's objects go first, while the save that ProgressTest set up is still there for
        // them.
        world.reset();
        ProgressTest::TearDown();
    }
    // The returned pointer belongs to its game object and must not be used once the world is gone.
    AudioManager* Make() {
        GameObject* go = GameObject::Create("AudioManager");
        AudioManager* a = go->AddComponent<AudioManager>();
        world->Step(1, kFrame);  // its first run
        return a;
    }
    // Rounds to the nearest whole frame, so 2.5 seconds is 150 frames. Without the added half, a
    // quotient just under a whole number would lose a frame.
    void Seconds(float s) { world->Step(static_cast<int>(s / kFrame + 0.5f), kFrame); }

    std::unique_ptr<World> world;
};

}  // namespace

TEST_F(AudioTest, TheFirstRunAppliesTheStoredVolumes) {
    UserProgress::SetMusicVolume(0.5f);
    UserProgress::SetSoundVolume(0.25f);
    AudioManager* audio = Make();
    ASSERT_EQ(AudioManager::Instance(), audio);
    ASSERT_TRUE(audio->musicAudioSource);
    ASSERT_TRUE(audio->soundAudioSource);
    EXPECT_FLOAT_EQ(audio->musicAudioSource->volume(), 0.4f * 0.5f);
    // Both channels start from 0.4, but sound counts its setting twice: 0.4 * 0.25 * 2 = 0.2, the
    // same as music at a setting of 0.5.
    EXPECT_FLOAT_EQ(audio->soundAudioSource->volume(), 0.4f * 0.25f * 2.f);
    EXPECT_EQ(audio->musicAudioSource->channel(), platform::AudioChannel::Music);
    EXPECT_TRUE(audio->musicAudioSource->isPlaying());
    EXPECT_TRUE(audio->policeChase);
    EXPECT_TRUE(audio->countDownGoMission);

    EXPECT_FLOAT_EQ(AudioManager::MusicVolume(), 0.5f);
    AudioManager::StoreSoundVolume(0.75f);
    EXPECT_FLOAT_EQ(UserProgress::SoundVolume(), 0.75f);
    EXPECT_FLOAT_EQ(AudioManager::SoundVolume(), 0.75f);
}

TEST_F(AudioTest, TheSoundSettingScalesTheChannelAndThePlayersCar) {
    platform::PhysicsWorld::Get();
    platform::VehicleController* car = VehicleManager::Get().Spawn(
        "cars/Car01", {0.f, 0.6f, 0.f}, platform::Quat(1.f, 0.f, 0.f, 0.f), VehicleManager::SpawnMode::Player);
    ASSERT_NE(car, nullptr);
    AudioManager* audio = Make();
    audio->SetSoundVolume(0.3f);
    // The car gets twice the setting, 0.3 * 2 = 0.6, without a frame being stepped. The channel
    // gets 0.4 times that, 0.24.
    EXPECT_FLOAT_EQ(car->soundVolumeFactor, 0.6f);
    EXPECT_FLOAT_EQ(audio->soundAudioSource->volume(), 0.24f);
    audio->SetMusicVolume(1.f);
    EXPECT_FLOAT_EQ(audio->musicAudioSource->volume(), 0.4f);
}

// A car is heard at the stored setting from its first frame, the player's
// and any other; turning the setting to 0 silences its engine.
TEST_F(AudioTest, EveryCarsEngineStartsAtTheStoredSoundSetting) {
    UserProgress::SetSoundVolume(0.25f);
    platform::PhysicsWorld::Get();
    ASSERT_NE(platform::Content::Instantiate("cars/TestGround"), nullptr);
    for (auto mode : {VehicleManager::SpawnMode::Player, VehicleManager::SpawnMode::Shown}) {
        platform::VehicleController* car =
            VehicleManager::Get().Spawn("cars/Car01", {0.f, 0.6f, mode == VehicleManager::SpawnMode::Player ? 0.f : 10.f},
                                        platform::Quat(1.f, 0.f, 0.f, 0.f), mode);
        ASSERT_NE(car, nullptr);
        // Twice the stored 0.25. No AudioManager has been made yet, so the car must pick the
        // setting up by itself when it spawns.
        EXPECT_FLOAT_EQ(car->soundVolumeFactor, 0.5f);
        car->StartEngine();
    }
    // Gives the started engines half a second to settle before their volume is measured.
    Seconds(0.5f);
    AudioManager* audio = Make();
    for (platform::VehicleController* car : VehicleManager::Get().cars()) {
        const auto* sound = car->gameObject().GetComponentInChildren<platform::VehicleAudio>();
        ASSERT_NE(sound, nullptr);
        EXPECT_TRUE(sound->engine()->isPlaying());
        // The final 0.5 is the car's soundVolumeFactor from above; the tolerance allows for small
        // movements in the engine's level.
        EXPECT_NEAR(sound->engine()->volume(), sound->engineVolume * 0.55f * 0.5f, 0.02f);
    }
    audio->SetSoundVolume(0.f);
    // The engine source is checked only after a frame, which lets each car's audio act on the new
    // factor.
    world->Step(1, kFrame);
    for (platform::VehicleController* car : VehicleManager::Get().cars())
        EXPECT_FALSE(car->gameObject().GetComponentInChildren<platform::VehicleAudio>()->engine()->isPlaying());
}

TEST_F(AudioTest, TheSirenIgnoresTheSoundSettingAndFadesOutOverFiveSecondsThenStops) {
    AudioManager* audio = Make();
    AudioSource* channel = audio->soundAudioSource.Get();
    audio->SetSoundVolume(0.f);
    EXPECT_EQ(channel->volume(), 0.f);

    audio->PlayPoliceChaseAudio();
    EXPECT_EQ(channel->clip(), audio->policeChase);
    EXPECT_TRUE(channel->loop());
    // The siren plays at the plain base volume of 0.4, although the setting has just muted the
    // channel.
    EXPECT_FLOAT_EQ(channel->volume(), 0.4f);
    EXPECT_TRUE(channel->isPlaying());
    Seconds(6.f);
    EXPECT_TRUE(channel->isPlaying()) << "the siren loops";

    audio->StopPoliceChaseAudio();
    // Halfway through the fade: quieter than at the start, but still heard.
    Seconds(2.5f);
    EXPECT_GT(channel->volume(), 0.f);
    EXPECT_LT(channel->volume(), 0.4f);
    EXPECT_TRUE(channel->isPlaying());
    // The waits add up to 4.9 seconds here and 5.1 after the next one, so they close in on the
    // five-second end from both sides.
    Seconds(2.4f);
    EXPECT_TRUE(channel->isPlaying());
    Seconds(0.2f);
    EXPECT_EQ(channel->volume(), 0.f);
    EXPECT_FALSE(channel->isPlaying());
}

TEST_F(AudioTest, TheFadeRunsOnGameTime) {
    AudioManager* audio = Make();
    AudioSource* channel = audio->soundAudioSource.Get();
    audio->PlayPoliceChaseAudio();
    audio->StopPoliceChaseAudio();
    Time::SetTimeScale(0.f);
    // Longer than the whole fade, so a fade that ran on real time would be over by now.
    Seconds(6.f);
    EXPECT_FLOAT_EQ(channel->volume(), 0.4f);
    EXPECT_TRUE(channel->isPlaying());
    Time::SetTimeScale(1.f);
    // Nothing of the fade was used up while time stood still, so it needs its full five seconds
    // from here.
    Seconds(5.2f);
    EXPECT_FALSE(channel->isPlaying());
}

TEST_F(AudioTest, ANewChaseDuringTheFadeKeepsItsSiren) {
    AudioManager* audio = Make();
    AudioSource* channel = audio->soundAudioSource.Get();
    audio->PlayPoliceChaseAudio();
    audio->StopPoliceChaseAudio();
    Seconds(3.f);
    audio->PlayPoliceChaseAudio();
    EXPECT_FLOAT_EQ(channel->volume(), 0.4f);
    // The old fade would have ended two seconds into this wait. Full volume at the end shows that
    // the new chase cancelled it.
    Seconds(4.f);
    EXPECT_FLOAT_EQ(channel->volume(), 0.4f);
    EXPECT_TRUE(channel->isPlaying());
}

TEST_F(AudioTest, ChangingTheSoundSettingDuringTheFadeStillEndsTheSiren) {
    AudioManager* audio = Make();
    AudioSource* channel = audio->soundAudioSource.Get();
    audio->PlayPoliceChaseAudio();
    audio->StopPoliceChaseAudio();
    Seconds(2.f);
    audio->SetSoundVolume(1.f);
    // Reaches 5.2 seconds since the fade began, so changing the setting may neither cancel the
    // fade nor start it over.
    Seconds(3.2f);
    EXPECT_FALSE(channel->isPlaying());
}

TEST_F(AudioTest, TheJingleReplacesTheSirenAndIsHeardAfterAChase) {
    UserProgress::SetSoundVolume(1.f);
    AudioManager* audio = Make();
    AudioSource* channel = audio->soundAudioSource.Get();
    audio->PlayPoliceChaseAudio();
    audio->StopPoliceChaseAudio();
    Seconds(5.5f);
    // The fade leaves the shared channel at zero, which is the state the jingle has to recover
    // from.
    ASSERT_EQ(channel->volume(), 0.f);

    audio->PlayGoMissionAudio();
    EXPECT_EQ(channel->clip(), audio->countDownGoMission);
    EXPECT_FALSE(channel->loop());
    EXPECT_TRUE(channel->isPlaying());
    // Unlike the siren, the jingle follows the sound setting: 0.4 * 1 * 2 = 0.8.
    EXPECT_FLOAT_EQ(channel->volume(), 0.8f);
    Seconds(audio->countDownGoMission->length() + 0.2f);
    EXPECT_FALSE(channel->isPlaying()) << "played once";
}

TEST_F(AudioTest, AuthoredSourcesAreKept) {
    // Kept dormant so that both sources are assigned before the manager wakes and looks for them.
    GameObject* go = GameObject::CreateDormant("AudioManager");
    GameObject* music = GameObject::CreateDormant("MyMusic", &go->transform());
    GameObject* sound = GameObject::CreateDormant("MySound", &go->transform());
    AudioSource* m = music->AddComponent<AudioSource>();
    AudioSource* s = sound->AddComponent<AudioSource>();
    AudioManager* audio = go->AddComponent<AudioManager>();
    audio->musicAudioSource = m;
    audio->soundAudioSource = s;
    go->Awaken();
    EXPECT_EQ(audio->musicAudioSource.Get(), m);
    EXPECT_EQ(audio->soundAudioSource.Get(), s);
    // Still only the two authored children, so the manager added no sources of its own.
    EXPECT_EQ(go->transform().childCount(), 2u);
}
