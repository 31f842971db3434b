#pragma once
// What the settings screen turns while its volume sliders move: the live
// music and sound levels (0..1). The audio manager is one; the screen
// finds it on the manager's object, so the two libraries stay apart.
namespace game {

class VolumeControl {
public:
    virtual void SetMusicVolume(float v) = 0;
    virtual void SetSoundVolume(float v) = 0;

protected:
    ~VolumeControl() = default;
};

}  // namespace game
