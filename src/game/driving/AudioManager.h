#pragma once
// The music channel and the one shared sound channel: the player's volume
// settings, the police siren (looped during a chase, faded out over 5 s
// after it) and the start jingle of a mission. The siren, its fade and the
// jingle all act on the same channel, so each replaces the one before.
#include <memory>
#include <string>

#include "game/flow/PersistentSingleton.h"
#include "game/ui/VolumeControl.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/tween/Tween.h"

namespace platform {
class AudioClip;
class AudioSource;
}  // namespace platform

namespace game {

class AudioManager : public PersistentSingleton<AudioManager>, public VolumeControl {
    TARMAQ_COMPONENT(AudioManager)
public:
    static constexpr float kSirenFadeDuration = 5.f;

    // Authored; a manager without sources makes its own two children.
    platform::Ref<platform::AudioSource> musicAudioSource;
    float volumeFactor = 0.4f;
    platform::Ref<platform::AudioSource> soundAudioSource;
    // Clips by name (synthesised or content/audio/<name>.wav).
    std::string policeChaseName = "siren";
    std::string countDownGoMissionName = "start_jingle";
    std::shared_ptr<platform::AudioClip> policeChase;
    std::shared_ptr<platform::AudioClip> countDownGoMission;

    // The player's stored settings (0..1), for the settings screen and the
    // car and traffic sounds.
    static float SoundVolume();
    static float MusicVolume();
    static void StoreSoundVolume(float v);
    static void StoreMusicVolume(float v);

    // Music channel = volumeFactor x v.
    void SetMusicVolume(float v) override;
    // The player car's engine sound factor = 2v; sound channel = volumeFactor x v x 2.
    void SetSoundVolume(float v) override;
    // The siren loops at volumeFactor, whatever the sound setting.
    void PlayPoliceChaseAudio();
    // Fades the sound channel to 0 over 5 s of game time, then stops it.
    void StopPoliceChaseAudio();
    // The start jingle, once, at the player's sound volume.
    void PlayGoMissionAudio();

    void Reflect(platform::FieldVisitor& v) override;
    void OnStart() override;

protected:
    void OnSingletonCreate() override;

private:
    float PlayerSoundLevel(float v) const { return volumeFactor * v * 2.f; }
    platform::TweenHandle fade_;
};

}  // namespace game
