// What the mixer puts out: gains multiply, pan splits, volume changes glide,
// and loud mixes are clamped rather than wrapped.
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

using namespace platform;

namespace {

// A flat wave makes each output sample equal the gain times `value`, so tests can check gains
// without tracking the playback position.
std::shared_ptr<AudioClip> Constant(float value, float seconds = 1.f) {
    return std::make_shared<AudioClip>(
        "const", std::vector<float>(static_cast<size_t>(seconds * AudioClip::kSampleRate), value));
}

class AudioMixerTest : public ::testing::Test {
protected:
    AudioSource* Source(float value, AudioChannel ch = AudioChannel::Sound) {
        auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        s->SetClip(Constant(value));
        // Loops so that the clip cannot run out in the middle of a test.
        s->SetLoop(true);
        s->SetChannel(ch);
        return s;
    }
    // The last frame of a block, once volume ramps have settled.
    std::pair<float, float> Settled() {
        // The first block carries the ramp to the new gain and the second holds it. Output is
        // interleaved left and right, so with 256 frames the last pair sits at 510 and 511.
        mixer.Mix(out.data(), kFrames);
        mixer.Mix(out.data(), kFrames);
        return {out[2 * kFrames - 2], out[2 * kFrames - 1]};
    }

    static constexpr int kFrames = 256;
    World world;
    AudioMixer& mixer = AudioMixer::Get();
    std::vector<float> out = std::vector<float>(2 * kFrames);
};

TEST_F(AudioMixerTest, GainIsSourceTimesChannelTimesMasterAndPanSplitsIt) {
    struct Case {
        float volume;
        AudioChannel channel;
        float music, sound, master, pan;
        float left, right;
    };
    // Row two: 0.5 sample times 0.5 volume times 0.5 sound times 0.8 master gives 0.1 on both
    // sides. Pan only lowers the side it moves away from: at 0.5 the left drops to 0.25 while the
    // right stays at 0.5.
    const Case cases[] = {
        {1.f, AudioChannel::Sound, 1.f, 1.f, 1.f, 0.f, 0.5f, 0.5f},
        {0.5f, AudioChannel::Sound, 1.f, 0.5f, 0.8f, 0.f, 0.1f, 0.1f},
        {1.f, AudioChannel::Sound, 0.f, 1.f, 1.f, 0.f, 0.5f, 0.5f},  // music volume leaves sounds alone
        {1.f, AudioChannel::Music, 0.25f, 0.f, 1.f, 0.f, 0.125f, 0.125f},
        {1.f, AudioChannel::Sound, 1.f, 1.f, 0.f, 0.f, 0.f, 0.f},
        {1.f, AudioChannel::Sound, 1.f, 1.f, 1.f, -1.f, 0.5f, 0.f},
        {1.f, AudioChannel::Sound, 1.f, 1.f, 1.f, 0.5f, 0.25f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "vol " << c.volume << " master " << c.master << " pan " << c.pan);
        AudioSource* s = Source(0.5f, c.channel);
        s->SetVolume(c.volume);
        s->SetPan(c.pan);
        mixer.SetMusicVolume(c.music);
        mixer.SetSoundVolume(c.sound);
        mixer.SetMasterVolume(c.master);
        s->Play();
        auto [l, r] = Settled();
        EXPECT_NEAR(l, c.left, 1e-5f);
        EXPECT_NEAR(r, c.right, 1e-5f);
        // The source loops, so left playing it would add to the next case's mix.
        s->Stop();
    }
}

TEST_F(AudioMixerTest, VolumeChangesGlideOverABlock) {
    AudioSource* s = Source(1.f);
    s->Play();
    Settled();
    s->SetVolume(0.f);
    // The gain falls from 1 to 0 across this one block. Index 256 is the left sample of frame 128,
    // half-way down, hence about 0.5.
    mixer.Mix(out.data(), kFrames);
    EXPECT_GT(out[0], 0.9f);  // no step to silence
    EXPECT_NEAR(out[kFrames], 0.5f, 0.01f);
    EXPECT_NEAR(out[2 * kFrames - 2], 0.f, 1e-5f);
}

TEST_F(AudioMixerTest, LoudMixesAreClamped) {
    for (float v : {0.9f, -0.9f}) {
        SCOPED_TRACE(v);
        AudioSource* a = Source(v);
        AudioSource* b = Source(v);
        a->Play();
        b->Play();
        // Two sources at 0.9 sum to 1.8, past full scale; clamping gives exactly 1, so the checks
        // use equality.
        auto [l, r] = Settled();
        EXPECT_EQ(l, v > 0 ? 1.f : -1.f);
        EXPECT_EQ(r, v > 0 ? 1.f : -1.f);
        a->Stop();
        b->Stop();
    }
}

TEST_F(AudioMixerTest, SilentWithNothingPlayingAndVolumesStayInRange) {
    // Stale data in the buffer shows that Mix overwrites it even when no source plays.
    std::fill(out.begin(), out.end(), 0.7f);
    mixer.Mix(out.data(), kFrames);
    for (float s : out) ASSERT_EQ(s, 0.f);
    mixer.SetMasterVolume(0.2f);
    mixer.SetMusicVolume(3.f);
    EXPECT_EQ(mixer.musicVolume(), 1.f);
}

TEST(AudioMixerWorld, EachWorldStartsAtFullVolume) {
    { World w; AudioMixer::Get().SetSoundVolume(0.1f); }
    // The first World is gone by now, and its 0.1 sound volume must not carry over.
    World w;
    EXPECT_EQ(AudioMixer::Get().soundVolume(), 1.f);
    EXPECT_EQ(AudioMixer::Get().masterVolume(), 1.f);
}

}  // namespace
