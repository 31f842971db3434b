/*
 * Sums the registered sources into interleaved stereo blocks. Sources enter and leave the voice
 * list through Add and Remove; at the end of a frame the mixer works out how many frames are due,
 * from the device's queue or from elapsed time, and Mix runs each playing voice through MixVoice.
 * The list holds plain pointers it does not own, so a source must be removed before it is
 * destroyed.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace platform {

namespace {
// std::clamp would pass NaN through, and it would spread to every sample the gain touches.
// Infinity also becomes 0, not 1.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f; }
}  // namespace

AudioMixer& AudioMixer::Get() { return World::Current().Service<AudioMixer>(); }

AudioMixer::AudioMixer() {
    voices_.reserve(64);
    scratch_.assign(static_cast<size_t>(kScratchFrames) * 2, 0.f);
}

AudioMixer::~AudioMixer() {
    for (AudioSource* s : voices_) s->inMixer_ = false;
    CloseDevice();
}

bool AudioMixer::OpenDevice() {
    if (device_) return true;
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info("No audio: {}", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = kOutputRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = nullptr;  // queued from the main thread; nothing shared with SDL's thread
    // The final 0 allows no changes to the format, so SDL converts if the hardware differs and the
    // queue always takes 44.1 kHz stereo floats.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        Log::Info("No audio device: {}", SDL_GetError());
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    Log::Info("Audio device opened ({})", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "unknown");
    return true;
}

void AudioMixer::CloseDevice() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
}

void AudioMixer::SetMasterVolume(float v) { master_ = Clamp01(v); }
void AudioMixer::SetChannelVolume(AudioChannel c, float v) { channels_[static_cast<int>(c)] = Clamp01(v); }

// Duplicates are not checked for: a source listed twice would be mixed and moved on twice per
// block.
void AudioMixer::Add(AudioSource* s) {
    assert(!mixing_);
    voices_.push_back(s);
    s->inMixer_ = true;
}

void AudioMixer::Remove(AudioSource* s) {
    s->inMixer_ = false;
    auto it = std::find(voices_.begin(), voices_.end(), s);
    if (it == voices_.end()) return;
    // Erasing during a mix would shift the entries that Mix is walking by index.
    if (mixing_)
        *it = nullptr;  // compacted when the mix is done
    else
        voices_.erase(it);
}

// Panning only lowers the far side: pan 0 leaves both at g, and pan 0.5 gives 0.5 g left and g
// right.
void AudioMixer::TargetGains(const AudioSource& s, float& l, float& r) const {
    const float g = s.volume_ * ChannelVolume(s.channel_) * master_;
    l = g * std::min(1.f, 1.f - s.pan_);
    r = g * std::min(1.f, 1.f + s.pan_);
}

void AudioMixer::MixVoice(AudioSource& s, float* out, int frames) {
    const AudioClip& clip = *s.clip_;
    const float* data = clip.samples().data();
    const size_t n = clip.frames();
    const double end = static_cast<double>(n);
    // Clip frames per output frame: a 22050 Hz clip at pitch 1 moves on by 0.5.
    const double step = static_cast<double>(s.pitch_) * clip.sampleRate() / kOutputRate;
    // Volume changes glide over the block instead of stepping (no zipper clicks).
    float tl, tr;
    TargetGains(s, tl, tr);
    const float dl = (tl - s.gainL_) / static_cast<float>(frames), dr = (tr - s.gainR_) / static_cast<float>(frames);
    float gl = s.gainL_, gr = s.gainR_;
    double pos = s.position_;
    for (int i = 0; i < frames; ++i) {
        if (pos >= end) {
            if (!s.loop_) {
                s.playing_ = false;
                s.paused_ = false;
                pos = 0.0;
                Remove(&s);
                break;
            }
            // Keeps the overshoot so the loop stays in time: position 100.25 in a 100-frame clip
            // becomes 0.25.
            pos = std::fmod(pos, end);
        }
        const size_t i0 = static_cast<size_t>(pos);
        // The last frame blends into the first when looping; otherwise it is held, so nothing is
        // read past the end.
        const size_t i1 = i0 + 1 < n ? i0 + 1 : (s.loop_ ? 0 : i0);
        const float frac = static_cast<float>(pos - static_cast<double>(i0));
        const float v = data[i0] + (data[i1] - data[i0]) * frac;
        gl += dl;
        gr += dr;
        out[2 * i] += v * gl;
        out[2 * i + 1] += v * gr;
        pos += step;
    }
    if (!s.loop_ && pos >= end && s.playing_) {  // ended exactly on the block's last frame
        s.playing_ = false;
        pos = 0.0;
        Remove(&s);
    }
    s.position_ = pos;
    // Stores the exact target, so rounding in the per-frame steps does not build up across blocks.
    s.gainL_ = tl;
    s.gainR_ = tr;
}

void AudioMixer::Mix(float* out, int frames) {
    if (frames <= 0) return;
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.f);
    mixing_ = true;
    const size_t count = voices_.size();
    for (size_t i = 0; i < count; ++i) {
        AudioSource* s = voices_[i];
        if (!s || !s->playing_ || s->paused_ || !s->clip_) continue;
        MixVoice(*s, out, frames);
    }
    mixing_ = false;
    std::erase(voices_, nullptr);
    // Clamped only after all voices are summed: 0.8 and 0.7 together make 1.5, which becomes 1.
    for (size_t i = 0; i < static_cast<size_t>(frames) * 2; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
}

// Whole frames are mixed in blocks that fit the scratch buffer, and the fraction waits for the
// next call. 0.2 s is 8820 frames, mixed as 4096, 4096 and 628.
void AudioMixer::Advance(double seconds) {
    pendingFrames_ += std::max(0.0, seconds) * kOutputRate;
    while (pendingFrames_ >= 1.0) {
        const int n = static_cast<int>(std::min(pendingFrames_, static_cast<double>(kScratchFrames)));
        Mix(scratch_.data(), n);
        pendingFrames_ -= n;
    }
}

void AudioMixer::OnEndOfFrame() {
    if (!device_) {
        Advance(Time::unscaledDeltaTime());
        return;
    }
    // A stereo frame is 8 bytes, so 4096 queued bytes are 512 frames and 1536 more are mixed. With
    // 2048 or more queued, no source moves this frame.
    const int queued = static_cast<int>(SDL_GetQueuedAudioSize(device_) / (sizeof(float) * 2));
    const int want = std::min(kQueueFrames - queued, kScratchFrames);
    if (want <= 0) return;
    Mix(scratch_.data(), want);
    if (SDL_QueueAudio(device_, scratch_.data(), static_cast<Uint32>(want) * sizeof(float) * 2) != 0) {
        Log::Error("Audio device lost: {}", SDL_GetError());
        // With the device closed, later frames go through Advance, so sources still finish.
        CloseDevice();
    }
}

}  // namespace platform
