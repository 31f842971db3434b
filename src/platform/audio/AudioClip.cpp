/*
 * Loads, saves and looks up sounds held as mono floats. Find first makes sure the synthesised
 * clips are registered, then searches a shared library by name, and last tries a WAV under the
 * content directory, which it registers so that the next lookup needs no file. LoadWav does the
 * reading and conversion through SDL, and SaveWav writes 16-bit samples back out.
 */
#include "platform/audio/AudioClip.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>

#include "platform/audio/ClipSynth.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace platform {

namespace {
std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>& Library() {
    static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
    return clips;
}

// Lets a subfolder name such as "cars/horn" through, but refuses an empty name, a leading slash, a
// backslash or ".." anywhere, so "a..b" fails too.
bool SafeName(std::string_view n) {
    return !n.empty() && n.front() != '/' && n.find("..") == std::string_view::npos &&
           n.find('\\') == std::string_view::npos;
}
}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate > 0 ? sampleRate : kSampleRate) {}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& file, std::string name) {
    SDL_AudioSpec wav;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &wav, &buf, &len)) {
        Log::Error("Audio clip {} cannot be read: {}", file.string(), SDL_GetError());
        return nullptr;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_F32SYS, 1, kSampleRate) < 0) {
        Log::Error("Audio clip {} has a format that cannot be converted: {}", file.string(), SDL_GetError());
        SDL_FreeWAV(buf);
        return nullptr;
    }
    // SDL converts in place, so the buffer needs room for the largest stage: 1000 bytes of 16-bit
    // mono at 44.1 kHz become 2000 bytes of float.
    std::vector<Uint8> work(static_cast<size_t>(len) * static_cast<size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1));
    std::memcpy(work.data(), buf, len);
    SDL_FreeWAV(buf);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(len);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        Log::Error("Audio clip {} cannot be converted: {}", file.string(), SDL_GetError());
        return nullptr;
    }
    // len_cvt is filled in by SDL_ConvertAudio, so without a conversion the input length counts.
    const int bytes = cvt.needed ? cvt.len_cvt : cvt.len;
    std::vector<float> samples(static_cast<size_t>(bytes) / sizeof(float));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
    if (name.empty()) name = file.stem().string();
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), kSampleRate);
}

bool AudioClip::SaveWav(const std::filesystem::path& file) const {
    std::ofstream out(file, std::ios::binary);
    if (!out) {
        Log::Error("Audio clip {} cannot be written to {}", name_, file.string());
        return false;
    }
    auto u32 = [&out](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&out](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t data = static_cast<uint32_t>(samples_.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the
    // data header make 36.
    u32(36 + data);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(sampleRate_));
    u32(static_cast<uint32_t>(sampleRate_) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(data);
    // Clamped first, as a sample beyond 1 would overflow 16 bits; 0.5 becomes 16384 and -1 becomes
    // -32767.
    for (float s : samples_) u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::fmax(-1.f, std::fmin(1.f, s)) * 32767.f))));
    return static_cast<bool>(out);
}

// Replaces a clip of the same name; holders of the old one keep it.
void AudioClip::Register(std::shared_ptr<AudioClip> clip) {
    if (!clip) return;
    std::string key = clip->name();
    Library()[std::move(key)] = std::move(clip);
}

std::shared_ptr<AudioClip> AudioClip::Find(std::string_view name) {
    static const bool builtins = (ClipSynth::RegisterAll(), true);
    (void)builtins;
    auto& lib = Library();
    if (auto it = lib.find(name); it != lib.end()) return it->second;
    if (SafeName(name)) {
        const auto file = Paths::ContentDir() / "audio" / (std::string(name) + ".wav");
        std::error_code ec;
        if (std::filesystem::exists(file, ec)) {
            auto clip = LoadWav(file, std::string(name));
            if (clip) Register(clip);
            // A file that fails to load gives null and is not registered, so the next Find tries
            // it again.
            return clip;
        }
    }
    Log::Error("Audio clip \"{}\" not found", name);
    return nullptr;
}

}  // namespace platform
