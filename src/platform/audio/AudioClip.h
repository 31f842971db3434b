#pragma once
// A sound as mono float samples. Clips are shared: every source that plays
// "siren" plays the same samples.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    AudioClip(std::string name, std::vector<float> samples, int sampleRate = kSampleRate);

    const std::string& name() const { return name_; }
    const std::vector<float>& samples() const { return samples_; }
    int sampleRate() const { return sampleRate_; }
    size_t frames() const { return samples_.size(); }
    float length() const { return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_); }

    // Any WAV that SDL reads, mixed down to mono and converted to 44.1 kHz.
    // Null, with an error line naming the file, when it cannot be read.
    static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& file, std::string name = {});
    // 16-bit mono PCM, for listening to a clip outside the game.
    bool SaveWav(const std::filesystem::path& file) const;

    // Clips by name: the synthesised ones first, then content/audio/<name>.wav.
    // Null, with an error line, when there is no such clip.
    static std::shared_ptr<AudioClip> Find(std::string_view name);
    static void Register(std::shared_ptr<AudioClip> clip);

private:
    std::string name_;
    std::vector<float> samples_;
    int sampleRate_;
};

}  // namespace platform
