#include "game/driving/AudioManager.h"

#include "game/progress/UserProgress.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::AudioManager);

namespace {
// Every car is heard at the stored sound setting from the moment it exists
// (its engine, tyres and crashes read the factor).
void InstallCarSoundLevel(platform::VehicleManager& vm, platform::Connections& hooks) {
    hooks.Add(vm.vehicleCreated.Connect(
        [](platform::VehicleController& car) { car.soundVolumeFactor = 2.f * UserProgress::SoundVolume(); }));
}

[[maybe_unused]] const bool g_installed = [] {
    platform::VehicleManager::AddInstaller(&InstallCarSoundLevel);
    return true;
}();
}  // namespace

using platform::AudioChannel;
using platform::AudioClip;
using platform::AudioSource;
using platform::GameObject;

void AudioManager::Reflect(platform::FieldVisitor& v) {
    v.Field("musicAudioSource", musicAudioSource);
    v.Field("volumeFactor", volumeFactor);
    v.Field("soundAudioSource", soundAudioSource);
    // The document gives clip names, not clips: these keys fill the name strings, which
    // OnSingletonCreate turns into clips.
    v.Field("policeChase", policeChaseName);
    v.Field("countDownGoMission", countDownGoMissionName);
}

float AudioManager::SoundVolume() { return UserProgress::SoundVolume(); }
float AudioManager::MusicVolume() { return UserProgress::MusicVolume(); }
void AudioManager::StoreSoundVolume(float v) { UserProgress::SetSoundVolume(v); }
void AudioManager::StoreMusicVolume(float v) { UserProgress::SetMusicVolume(v); }

void AudioManager::OnSingletonCreate() {
    // A source that is already set is left as it is; only a missing one is created, as a child of
    // this object.
    if (!musicAudioSource) {
        GameObject* go = GameObject::Create("Music", &transform());
        AudioSource* music = go->AddComponent<AudioSource>();
        music->SetChannel(AudioChannel::Music);
        music->SetLoop(true);
        music->SetClip(AudioClip::Find("music"));
        music->Play();
        musicAudioSource = music;
    }
    if (!soundAudioSource) {
        GameObject* go = GameObject::Create("Sound", &transform());
        AudioSource* sound = go->AddComponent<AudioSource>();
        sound->SetChannel(AudioChannel::Sound);
        soundAudioSource = sound;
    }
    // A clip that is already set wins over the name, and an empty name looks nothing up.
    if (!policeChase && !policeChaseName.empty()) policeChase = AudioClip::Find(policeChaseName);
    if (!countDownGoMission && !countDownGoMissionName.empty())
        countDownGoMission = AudioClip::Find(countDownGoMissionName);
}

void AudioManager::OnStart() {
    SetMusicVolume(UserProgress::MusicVolume());
    if (soundAudioSource) soundAudioSource->SetVolume(PlayerSoundLevel(UserProgress::SoundVolume()));
}

void AudioManager::SetMusicVolume(float v) {
    if (musicAudioSource) musicAudioSource->SetVolume(volumeFactor * v);
}

void AudioManager::SetSoundVolume(float v) {
    if (platform::VehicleController* car = platform::VehicleManager::Get().playerVehicle())
        car->soundVolumeFactor = 2.f * v;
    // The other cars on the road follow the setting too, so turning the
    // sound down quietens the police and the shown cars as well.
    for (platform::VehicleController* car : platform::VehicleManager::Get().cars()) car->soundVolumeFactor = 2.f * v;
    // A siren still fading out keeps fading and stops; the level set here
    // holds for whatever plays next.
    if (soundAudioSource) soundAudioSource->SetVolume(PlayerSoundLevel(v));
}

void AudioManager::PlayPoliceChaseAudio() {
    // A fade left over from the last chase would stop this siren too.
    fade_.Kill();
    AudioSource* s = soundAudioSource.Get();
    if (!s) return;
    s->SetClip(policeChase);
    s->SetLoop(true);
    // Set on every start, since the last fade may have left the source at 0.
    s->SetVolume(volumeFactor);
    s->Play();
}

void AudioManager::StopPoliceChaseAudio() {
    AudioSource* s = soundAudioSource.Get();
    if (!s) return;
    // Two fades on one source would both write its volume, and the older could stop it early.
    fade_.Kill();
    // The callbacks run later, when the source may be gone, so they hold a Ref and test it instead
    // of using the raw pointer.
    platform::Ref<AudioSource> ref(s);
    // Starts from the present volume, so a second stop during a fade carries on from there without
    // a jump.
    fade_ = platform::Tweens::To(s->volume(), 0.f, kSirenFadeDuration,
                                 [ref](float v) {
                                     if (ref) ref->SetVolume(v);
                                 })
                .SetTarget(s)
                .OnComplete([ref] {
                    if (ref) ref->Stop();
                });
}

void AudioManager::PlayGoMissionAudio() {
    AudioSource* s = soundAudioSource.Get();
    if (!s) return;
    // After a chase the channel sits at 0 (or is still fading): the jingle
    // gets the player's level back, or it would never be heard.
    fade_.Kill();
    s->SetVolume(PlayerSoundLevel(UserProgress::SoundVolume()));
    s->SetClip(countDownGoMission);
    // The siren leaves the shared source looping; the jingle must play once.
    s->SetLoop(false);
    s->Play();
}

}  // namespace game
