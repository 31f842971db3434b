// The synthesised clips sound like something and join cleanly where they
// loop; clips round-trip through WAV files; bad names and files say so.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/audio/ClipSynth.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

using namespace platform;

namespace {

float Rms(const std::vector<float>& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return static_cast<float>(std::sqrt(sum / double(to - from)));
}

float Peak(const std::vector<float>& s) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    return m;
}

// The largest jump between neighbouring samples, including the wrap from
// the last sample back to the first.
float LargestStep(const std::vector<float>& s, bool wrap) {
    float m = 0;
    for (size_t i = 1; i < s.size(); ++i) m = std::max(m, std::fabs(s[i] - s[i - 1]));
    return wrap ? std::max(m, std::fabs(s.front() - s.back())) : m;
}

// Upward zero crossings per second over a window: the pitch, roughly.
float CrossingsPerSecond(const std::vector<float>& s, float at, float window) {
    const size_t a = size_t(at * AudioClip::kSampleRate), b = a + size_t(window * AudioClip::kSampleRate);
    int n = 0;
    for (size_t i = a + 1; i < b; ++i) n += s[i - 1] < 0 && s[i] >= 0;
    return float(n) / window;
}

TEST(ClipSynth, SirenIsALoudSeamlessLoopThatWails) {
    auto siren = ClipSynth::Siren();
    const auto& s = siren->samples();
    ASSERT_GT(s.size(), size_t(AudioClip::kSampleRate));
    EXPECT_GT(Rms(s, 0, s.size()), 0.2f);
    EXPECT_LE(Peak(s), 1.f);

    // Two identical sweeps: the second half repeats the first.
    const size_t half = s.size() / 2;
    float diff = 0;
    for (size_t i = 0; i < half; ++i) diff = std::max(diff, std::fabs(s[i] - s[i + half]));
    EXPECT_LT(diff, 0.01f);

    // The join from the end back to the start is no bigger a step than any inside.
    const std::vector<float> inner(s.begin(), s.end());
    EXPECT_LE(std::fabs(s.front() - s.back()), LargestStep(inner, false) * 1.01f);

    // It wails: low at the start of a sweep, about twice as high half-way through.
    const float low = CrossingsPerSecond(s, 0.f, 0.1f), high = CrossingsPerSecond(s, 0.95f, 0.1f);
    EXPECT_NEAR(low, 660.f, 60.f);
    EXPECT_NEAR(high, 1340.f, 60.f);
}

TEST(ClipSynth, EveryClipIsAudibleWithinRangeAndJoinsOrStartsAndEndsWithoutAClick) {
    struct Case {
        const char* name;
        bool loops;
        float minSeconds, maxSeconds;
    };
    const Case cases[] = {{"siren", true, 1.f, 8.f},     {"start_jingle", false, 1.f, 3.f},
                          {"cash", false, 0.3f, 1.5f},   {"crash", false, 0.3f, 1.5f},
                          {"engine", true, 0.2f, 2.f},   {"click", false, 0.01f, 0.2f},
                          {"music", true, 4.f, 30.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = AudioClip::Find(c.name);
        ASSERT_TRUE(clip);
        const auto& s = clip->samples();
        EXPECT_GE(clip->length(), c.minSeconds);
        EXPECT_LE(clip->length(), c.maxSeconds);
        EXPECT_GT(Peak(s), 0.3f);
        EXPECT_LE(Peak(s), 1.f);
        if (c.loops) {
            EXPECT_LE(std::fabs(s.front() - s.back()), std::max(0.02f, LargestStep(s, false) * 1.01f));
        } else {
            EXPECT_LT(std::fabs(s.front()), 0.05f);
            EXPECT_LT(std::fabs(s.back()), 0.02f);
        }
    }
}

TEST(ClipSynth, EngineLoopIsPitchedAtItsIdleNote) {
    auto engine = ClipSynth::EngineLoop();
    // Its period is one fundamental cycle: shifting by it changes nothing.
    const auto& s = engine->samples();
    const size_t period = size_t(AudioClip::kSampleRate / ClipSynth::kEngineIdleHz) * 4;  // the lumps repeat every 4
    float diff = 0;
    for (size_t i = 0; i + period < s.size(); ++i) diff = std::max(diff, std::fabs(s[i] - s[i + period]));
    EXPECT_LT(diff, 0.01f);
}

TEST(AudioClip, FindsBuiltinsOnceAndNamesWhatIsMissing) {
    EXPECT_EQ(AudioClip::Find("siren"), AudioClip::Find("siren"));
    LogCapture log;
    EXPECT_EQ(AudioClip::Find("no_such_clip"), nullptr);
    EXPECT_TRUE(log.HasError("Audio clip \"no_such_clip\" not found"));
    EXPECT_EQ(AudioClip::Find("../../etc/passwd"), nullptr);
    EXPECT_EQ(log.CountErrors(), 2);
}

TEST(AudioClip, WavFilesRoundTripAndBrokenOnesAreNamed) {
    const auto dir = Paths::DataDir();
    auto cash = ClipSynth::Cash();
    ASSERT_TRUE(cash->SaveWav(dir / "cash.wav"));
    auto back = AudioClip::LoadWav(dir / "cash.wav");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name(), "cash");
    ASSERT_EQ(back->frames(), cash->frames());
    float diff = 0;
    for (size_t i = 0; i < cash->frames(); ++i) diff = std::max(diff, std::fabs(back->samples()[i] - cash->samples()[i]));
    EXPECT_LT(diff, 1.f / 16000.f);

    std::ofstream(dir / "broken.wav") << "RIFF nonsense";
    LogCapture log;
    EXPECT_EQ(AudioClip::LoadWav(dir / "broken.wav"), nullptr);
    ASSERT_EQ(log.CountErrors(), 1);
    EXPECT_TRUE(log.Contains((dir / "broken.wav").string()));
}

// Looks at the clips by ear: TARMAQ_WRITE_CLIPS=DIR writes each one there.
TEST(ClipSynth, WritesClipsForListeningWhenAsked) {
    const char* dir = std::getenv("TARMAQ_WRITE_CLIPS");
    if (!dir) GTEST_SKIP() << "set TARMAQ_WRITE_CLIPS to a folder to write the clips";
    for (const char* name : {"siren", "start_jingle", "cash", "crash", "engine", "click", "music"})
        EXPECT_TRUE(AudioClip::Find(name)->SaveWav(std::filesystem::path(dir) / (std::string(name) + ".wav")));
}

}  // namespace
