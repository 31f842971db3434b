// Sources on the mixer without a device: playback moves on with the frames,
// ends with the clip, loops, pauses, and stops with its object.
#include <gtest/gtest.h>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

using namespace platform;

namespace {

constexpr float kDt = 1.f / 60.f;

std::shared_ptr<AudioClip> Constant(float seconds, float value = 0.5f) {
    return std::make_shared<AudioClip>(
        "test", std::vector<float>(static_cast<size_t>(seconds * AudioClip::kSampleRate), value));
}

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSource* MakeSource(std::shared_ptr<AudioClip> clip, bool loop = false) {
        GameObject* go = GameObject::Create("Speaker");
        auto* s = go->AddComponent<AudioSource>();
        s->SetClip(std::move(clip));
        s->SetLoop(loop);
        return s;
    }
    // Frames until the source stops (or `limit`).
    int FramesUntilStopped(AudioSource* s, int limit = 1000) {
        // Steps before it checks, so the result counts the frame in which playback ended; -1 means
        // it was still playing after `limit` frames.
        for (int i = 1; i <= limit; ++i) {
            world.Step(1, kDt);
            if (!s->isPlaying()) return i;
        }
        return -1;
    }

    World world;
    AudioMixer& mixer = AudioMixer::Get();
};

TEST_F(AudioSourceTest, OneShotPlaysForItsLengthThenStops) {
    AudioSource* s = MakeSource(Constant(0.5f));
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    world.Step(6, kDt);
    EXPECT_NEAR(s->time(), 0.1f, 1e-3f);
    EXPECT_EQ(FramesUntilStopped(s), 24);  // 30 frames of 1/60 s in all
    // Running off the end leaves the source as Stop would: rewound, and no longer counted by the
    // mixer.
    EXPECT_EQ(s->time(), 0.f);
    EXPECT_EQ(mixer.sourceCount(), 0);
}

TEST_F(AudioSourceTest, PitchChangesHowLongAClipLasts) {
    struct Case {
        float pitch;
        int frames;
    };
    // Length in frames is 30 divided by pitch: 15 at double speed, 60 at half.
    for (const Case& c : {Case{1.f, 30}, Case{2.f, 15}, Case{0.5f, 60}}) {
        SCOPED_TRACE(c.pitch);
        AudioSource* s = MakeSource(Constant(0.5f));
        s->SetPitch(c.pitch);
        s->Play();
        EXPECT_EQ(FramesUntilStopped(s), c.frames);
    }
}

TEST_F(AudioSourceTest, LoopKeepsPlayingAndWrapsItsTime) {
    AudioSource* s = MakeSource(Constant(0.5f), true);
    s->Play();
    // Two full passes take 60 frames; the other 15 leave it 0.25 s into the third.
    world.Step(75, kDt);  // 1.25 s
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.25f, 1e-3f);
    // Turning the loop off lets the current pass finish.
    s->SetLoop(false);
    // 0.25 s of the 0.5 s pass remains, which is 15 frames.
    EXPECT_EQ(FramesUntilStopped(s), 15);
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceStopRewinds) {
    AudioSource* s = MakeSource(Constant(1.f));
    s->Play();
    world.Step(12, kDt);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->paused());
    // Thirty frames pass while paused and time() stays at the 0.2 s reached in the first 12;
    // UnPause goes on from there, so 6 more frames give 0.3.
    world.Step(30, kDt);
    EXPECT_NEAR(s->time(), 0.2f, 1e-3f);
    s->UnPause();
    world.Step(6, kDt);
    EXPECT_NEAR(s->time(), 0.3f, 1e-3f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.f);
    s->Play();  // from the start again
    world.Step(6, kDt);
    EXPECT_NEAR(s->time(), 0.1f, 1e-3f);
}

TEST_F(AudioSourceTest, ANewClipStopsTheOldOne) {
    AudioSource* s = MakeSource(Constant(1.f), true);
    s->Play();
    world.Step(3, kDt);
    s->SetClip(Constant(0.2f));
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    // Played once, 0.2 s would end after 12 frames, so 100 without a stop shows that it loops.
    EXPECT_EQ(FramesUntilStopped(s, 100), -1);  // still looping: the loop flag stays
}

TEST_F(AudioSourceTest, DisablingOrDestroyingTheObjectStopsIt) {
    AudioSource* s = MakeSource(Constant(1.f), true);
    s->SetPlayOnEnable(true);
    s->Play();
    // Takes effect at once: the source has stopped and left the mixer before any frame is stepped.
    s->gameObject().SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(mixer.sourceCount(), 0);
    s->Play();  // an inactive source cannot play
    EXPECT_FALSE(s->isPlaying());
    s->gameObject().SetActive(true);  // play-on-enable starts it again
    EXPECT_TRUE(s->isPlaying());

    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    s->SetEnabled(true);
    // Enabling again registers the source once, not on top of an earlier entry.
    EXPECT_EQ(mixer.sourceCount(), 1);
    GameObject::Destroy(&s->gameObject());
    // Destruction is checked after a step; the mixer must have dropped the source by then, or it
    // would go on mixing an object that is gone.
    world.Step(1, kDt);
    EXPECT_EQ(mixer.sourceCount(), 0);
    world.Step(10, kDt);  // and mixing goes on without it
}

TEST_F(AudioSourceTest, PlayWithoutAClipDoesNothing) {
    AudioSource* s = MakeSource(nullptr);
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    // A Play that does nothing must not leave an entry in the mixer either.
    EXPECT_EQ(mixer.sourceCount(), 0);
}

}  // namespace
