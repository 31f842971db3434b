// Sources authored in a scene document: their fields fill, the clip is
// found by name, and play-on-enable starts them as the scene wakes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

using namespace platform;

TEST(AudioContent, AuthoredSourcesFillAndStartThemselves) {
    World world;
    const auto doc = nlohmann::json::parse(R"({ "objects": [
        { "name": "Music", "components": [ { "type": "AudioSource", "clip": "music", "loop": true,
          "volume": 0.4, "playOnEnable": true, "channel": "music" } ] },
        { "name": "Siren", "components": [ { "type": "AudioSource", "clip": "siren", "pitch": 1.5 } ] }
    ] })");
    LogCapture log;
    ASSERT_TRUE(Content::BuildScene(doc, "scenes/AudioTest.json"));
    EXPECT_EQ(log.CountErrors(), 0);
    auto* music = GameObject::Find("Music")->GetComponent<AudioSource>();
    auto* siren = GameObject::Find("Siren")->GetComponent<AudioSource>();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->loop());
    EXPECT_EQ(music->channel(), AudioChannel::Music);
    EXPECT_FLOAT_EQ(music->volume(), 0.4f);
    ASSERT_TRUE(siren->clip());
    EXPECT_EQ(siren->clip()->name(), "siren");
    EXPECT_FALSE(siren->isPlaying());
    EXPECT_EQ(siren->channel(), AudioChannel::Sound);
    EXPECT_FLOAT_EQ(siren->pitch(), 1.5f);
    world.Step(60);
    EXPECT_TRUE(music->isPlaying());
}

TEST(AudioContent, UnknownClipsAndChannelsAreNamed) {
    World world;
    const auto doc = nlohmann::json::parse(R"({ "objects": [
        { "name": "A", "components": [ { "type": "AudioSource", "clip": "kazoo", "channel": "loud",
          "playOnEnable": true } ] }
    ] })");
    LogCapture log;
    Content::BuildScene(doc, "scenes/AudioTest.json");
    EXPECT_TRUE(log.HasError("Audio clip \"kazoo\" not found"));
    EXPECT_TRUE(log.Contains("AudioSource channel \"loud\""));
    auto* s = GameObject::Find("A")->GetComponent<AudioSource>();
    EXPECT_FALSE(s->isPlaying());  // nothing to play, and nothing crashes
    world.Step(5);
}

// The real device path, on whatever SDL offers here (the dummy driver in tests).
TEST(AudioDevice, QueuesAheadOfTheDeviceAndStillEndsClips) {
    World world;
    AudioMixer& mixer = AudioMixer::Get();
    if (!mixer.OpenDevice()) GTEST_SKIP() << "no audio device";
    auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    s->SetClip(AudioClip::Find("click"));
    s->Play();
    world.Step(1);
    // One frame fills the queue: the clip (30 ms) is shorter than that.
    EXPECT_FALSE(s->isPlaying());
    s->SetClip(AudioClip::Find("music"));
    s->SetLoop(true);
    s->Play();
    world.Step(3);  // in next to no real time: the queue is about full, little moves
    EXPECT_TRUE(s->isPlaying());
    EXPECT_LT(s->time(), 0.05f);
    SDL_Delay(100);  // the device plays some of the queue
    world.Step(1);
    EXPECT_GT(s->time(), 0.f);
    EXPECT_LT(s->time(), 0.5f);
    mixer.CloseDevice();
    EXPECT_FALSE(mixer.deviceOpen());
}
