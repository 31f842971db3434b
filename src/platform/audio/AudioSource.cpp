/*
 * Keeps one clip's playback state and joins the mixer while it plays. Play() rewinds and adds the
 * source to the mixer, which as a friend class advances position_ and ramps the gains; Stop() and
 * Detach() take it out again. The code here only reads inMixer_, to avoid a second Add or a
 * needless Remove.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/Log.h"

namespace platform {

TARMAQ_REGISTER_COMPONENT(platform::AudioSource);

AudioSource::~AudioSource() { Detach(); }

void AudioSource::Reflect(FieldVisitor& v) {
    v.Field("clip", clipName_);
    v.Field("loop", loop_);
    v.Field("volume", volume_);
    v.Field("pitch", pitch_);
    v.Field("pan", pan_);
    v.Field("playOnEnable", playOnEnable_);
    // Seeded with the current channel, so a visitor that leaves the string alone changes nothing;
    // an unknown word also keeps the old channel.
    std::string ch = channel_ == AudioChannel::Music ? "music" : "sound";
    v.Field("channel", ch);
    if (v.reading()) {
        if (ch == "music")
            channel_ = AudioChannel::Music;
        else if (ch == "sound")
            channel_ = AudioChannel::Sound;
        else
            Log::Error("AudioSource channel \"{}\" is neither \"music\" nor \"sound\"", ch);
        // The visitor writes the members directly, so the setters run again to apply their limits:
        // a volume of 1.5 becomes 1.
        SetVolume(volume_);
        SetPitch(pitch_);
        SetPan(pan_);
    }
}

void AudioSource::OnCreate() {
    if (!clip_ && !clipName_.empty()) clip_ = AudioClip::Find(clipName_);
}

void AudioSource::OnEnable() {
    if (playOnEnable_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Detach(); }

// The mixer holds plain pointers, so it must drop this one before the object's memory goes.
void AudioSource::Detach() {
    playing_ = paused_ = false;
    if (inMixer_) AudioMixer::Get().Remove(this);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> c) {
    if (c == clip_) return;
    // position_ counts frames of the old clip, so it is reset before the swap.
    Stop();
    clip_ = std::move(c);
    clipName_ = clip_ ? clip_->name() : std::string();
}

void AudioSource::SetVolume(float v) { volume_ = std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f; }
void AudioSource::SetPitch(float p) { pitch_ = std::isfinite(p) ? std::clamp(p, 0.f, 8.f) : 1.f; }
void AudioSource::SetPan(float p) { pan_ = std::isfinite(p) ? std::clamp(p, -1.f, 1.f) : 0.f; }

void AudioSource::Play() {
    if (!clip_ || clip_->frames() == 0 || !isActiveAndEnabled()) return;
    position_ = 0.0;
    paused_ = false;
    // Replaying a source that is already playing rewinds it but keeps its gains, so there is no
    // new fade.
    if (!playing_) {
        // Fade in over the first block: a loop may start anywhere in its wave.
        gainL_ = gainR_ = 0.f;
        playing_ = true;
    }
    if (!inMixer_) AudioMixer::Get().Add(this);
}

void AudioSource::Stop() {
    playing_ = paused_ = false;
    position_ = 0.0;
    if (inMixer_) AudioMixer::Get().Remove(this);
}

void AudioSource::Pause() {
    if (playing_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

float AudioSource::time() const {
    return clip_ ? static_cast<float>(position_ / static_cast<double>(clip_->sampleRate())) : 0.f;
}

void AudioSource::SetTime(float seconds) {
    if (!clip_) return;
    const double frames = static_cast<double>(clip_->frames());
    // Times outside the clip land on its start or end; at 44100 frames a second, 1.5 s is frame
    // 66150.
    position_ = std::clamp(static_cast<double>(seconds) * clip_->sampleRate(), 0.0, frames);
}

}  // namespace platform
