#pragma once
// Plays a clip on one of the mixer's channels. A source plays only while its
// object is active and it is enabled; disabling or destroying it stops it.
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"

namespace platform {

enum class AudioChannel { Music = 0, Sound = 1 };

class AudioSource : public Behaviour {
    TARMAQ_COMPONENT(AudioSource)

public:
    AudioSource() = default;
    ~AudioSource() override;

    // Authored: "clip" (a clip name), "loop", "volume", "pitch", "pan",
    // "playOnEnable", "channel" ("music" or "sound").
    void Reflect(FieldVisitor& v) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A new clip stops the old one; Play() starts it.
    void SetClip(std::shared_ptr<AudioClip> c);
    bool loop() const { return loop_; }
    void SetLoop(bool on) { loop_ = on; }
    // 0..1.
    float volume() const { return volume_; }
    void SetVolume(float v);
    // Playback rate: 2 is an octave up and twice as fast.
    float pitch() const { return pitch_; }
    void SetPitch(float p);
    // -1 left .. 1 right.
    float pan() const { return pan_; }
    void SetPan(float p);
    bool playOnEnable() const { return playOnEnable_; }
    void SetPlayOnEnable(bool on) { playOnEnable_ = on; }
    AudioChannel channel() const { return channel_; }
    void SetChannel(AudioChannel c) { channel_ = c; }

    // From the start. Does nothing without a clip or while inactive.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const { return playing_ && !paused_; }
    bool paused() const { return playing_ && paused_; }
    // Seconds into the clip.
    float time() const;
    void SetTime(float seconds);

private:
    friend class AudioMixer;
    void Detach();

    std::shared_ptr<AudioClip> clip_;
    std::string clipName_;
    bool loop_ = false;
    float volume_ = 1.f;
    float pitch_ = 1.f;
    float pan_ = 0.f;
    bool playOnEnable_ = false;
    AudioChannel channel_ = AudioChannel::Sound;

    // Playback, advanced by the mixer.
    double position_ = 0.0;  // in clip frames
    bool playing_ = false;
    bool paused_ = false;
    bool inMixer_ = false;
    float gainL_ = 0.f, gainR_ = 0.f;  // last gains used, ramped toward new ones
};

}  // namespace platform
