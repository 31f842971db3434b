#pragma once
// The game's sounds, made from oscillators and noise when the game starts,
// so no sound files need shipping. Each is registered under its name for
// AudioClip::Find (content names them the same way).
#include <memory>

#include "platform/audio/AudioClip.h"

namespace platform {

class ClipSynth {
public:
    // "siren": a police wail rising and falling between two tones, a seamless
    // loop of two full sweeps.
    static std::shared_ptr<AudioClip> Siren();
    // "start_jingle": three countdown beeps and a bright "go".
    static std::shared_ptr<AudioClip> StartJingle();
    // "cash": a till's clack and the ring of coins.
    static std::shared_ptr<AudioClip> Cash();
    // "crash": a body thud with a crunch of metal.
    static std::shared_ptr<AudioClip> Crash();
    // "engine": a seamless idle loop; the source's pitch follows the revs.
    static std::shared_ptr<AudioClip> EngineLoop();
    // "squeal": a seamless loop of tyres sliding on tarmac.
    static std::shared_ptr<AudioClip> Squeal();
    // "nitro": a seamless loop of the boost's roaring hiss.
    static std::shared_ptr<AudioClip> NitroRoar();
    // "click": a short tick for buttons.
    static std::shared_ptr<AudioClip> Click();
    // "music": a calm four-chord loop for the menus and the city.
    static std::shared_ptr<AudioClip> Music();

    // The fundamental of EngineLoop() at pitch 1, in Hz.
    static constexpr float kEngineIdleHz = 60.f;

    static void RegisterAll();
};

}  // namespace platform
