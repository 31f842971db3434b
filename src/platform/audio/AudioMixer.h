#pragma once
// Mixes every playing AudioSource into 44.1 kHz stereo on the main thread,
// once a frame, and queues it on the SDL audio device. Without a device (the
// headless runner, tests) it mixes into nothing at the pace of the frame's
// real time, so sources still move on and finish when their clips end.
#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/System.h"

namespace platform {

class AudioMixer : public System {
public:
    static constexpr int kOutputRate = AudioClip::kSampleRate;
    // Frames kept queued ahead of the device: latency against gaps when a frame runs long.
    static constexpr int kQueueFrames = 2048;

    // The mixer of the current world (one of its services): a new world
    // starts with no sources, every volume at 1 and no device.
    static AudioMixer& Get();
    AudioMixer();
    ~AudioMixer() override;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Opens the default output device; false (and a log line) when there is none.
    bool OpenDevice();
    void CloseDevice();
    bool deviceOpen() const { return device_ != 0; }

    // All 0..1. A source is heard at its volume x its channel's x master.
    float masterVolume() const { return master_; }
    void SetMasterVolume(float v);
    float ChannelVolume(AudioChannel c) const { return channels_[static_cast<int>(c)]; }
    void SetChannelVolume(AudioChannel c, float v);
    float musicVolume() const { return ChannelVolume(AudioChannel::Music); }
    void SetMusicVolume(float v) { SetChannelVolume(AudioChannel::Music, v); }
    float soundVolume() const { return ChannelVolume(AudioChannel::Sound); }
    void SetSoundVolume(float v) { SetChannelVolume(AudioChannel::Sound, v); }

    // Mixes `frames` interleaved stereo frames into `out` (overwriting it),
    // moving every playing source on; the result is clamped to -1..1.
    void Mix(float* out, int frames);
    // Mixes `seconds` into nothing (what a frame does without a device).
    void Advance(double seconds);

    int sourceCount() const { return static_cast<int>(voices_.size()); }

    void OnEndOfFrame() override;

private:
    friend class AudioSource;
    static constexpr int kScratchFrames = 4096;
    void Add(AudioSource* s);
    void Remove(AudioSource* s);
    void TargetGains(const AudioSource& s, float& l, float& r) const;
    void MixVoice(AudioSource& s, float* out, int frames);

    std::vector<AudioSource*> voices_;
    std::vector<float> scratch_;
    float master_ = 1.f;
    float channels_[2] = {1.f, 1.f};
    double pendingFrames_ = 0.0;
    SDL_AudioDeviceID device_ = 0;
    bool mixing_ = false;
};

}  // namespace platform
