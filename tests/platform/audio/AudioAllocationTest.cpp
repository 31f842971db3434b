// Frames with sources starting, looping, ending and changing volume and
// pitch allocate nothing once warmed up.
#include <gtest/gtest.h>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynth.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "support/AllocationCounter.h"

using namespace platform;

TEST(AudioAllocation, SteadyStateMixingAllocatesNothing) {
    World world;
    std::vector<AudioSource*> sources;
    const char* clips[] = {"siren", "engine", "click", "cash", "crash", "start_jingle", "music"};
    for (int i = 0; i < 14; ++i) {
        auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        // Fourteen sources over seven clips, so each clip is shared by two sources.
        s->SetClip(AudioClip::Find(clips[i % 7]));
        s->SetLoop(i % 3 == 0);
        sources.push_back(s);
    }
    auto frame = [&](int f) {
        for (size_t i = 0; i < sources.size(); ++i) {
            AudioSource* s = sources[i];
            // The index staggers the events: source 0 starts at frames 0, 40 and 80, source 1
            // first at 33, so starts and stops fall among sources in different states.
            if ((f + static_cast<int>(i) * 7) % 40 == 0) s->Play();
            if ((f + static_cast<int>(i) * 3) % 97 == 0) s->Stop();
            s->SetPitch(1.f + 0.5f * static_cast<float>((f + i) % 10) / 10.f);
            s->SetVolume(static_cast<float>((f * 3 + i) % 10) / 10.f);
        }
        world.Step(1, 1.f / 60.f);
    };
    // Starts recur every 40 frames and stops every 97, so 200 frames take each source through both
    // at least twice before counting begins.
    for (int f = 0; f < 200; ++f) frame(f);
    alloccount::Start();
    for (int f = 200; f < 800; ++f) frame(f);
    EXPECT_EQ(alloccount::Stop(), 0);
}
