#pragma once
// What a car sounds like: an engine loop pitched by its revs and load, tyre
// squeal while its rear wheels slide, the nitro's roar while it burns, and a
// crash by how hard it hit. Every car gets one (the controller adds it when
// its template has none). All levels follow the car's soundVolumeFactor (the
// player's sound setting) and fall away with the distance to the camera;
// a car out of earshot plays nothing.
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Signal.h"

namespace platform {

class AudioSource;
class VehicleController;
class VehicleEffects;
struct Collision;

class VehicleAudio : public Behaviour {
    TARMAQ_COMPONENT(VehicleAudio)
public:
    // ---- authored -----------------------------------------------------------
    float engineVolume = 0.32f;    // at full throttle, at sound factor 1
    float idlePitch = 0.8f;        // engine pitch at idle
    float redlinePitch = 2.4f;     // at the top of each gear
    int gears = 5;                 // gears across the car's top speed
    float squealVolume = 0.35f;
    float nitroVolume = 0.4f;
    float impactVolume = 0.8f;
    float impactMinSpeed = 2.5f;   // m/s of closing speed below which a touch is silent
    float impactFullSpeed = 16.f;  // m/s for the loudest crash
    float hearingDistance = 70.f;  // m from the camera at which a car falls silent

    // ---- state ----------------------------------------------------------------
    float revs() const { return revs_; }    // 0 idle .. 1 the gear's top
    int gear() const { return gear_; }      // 1.., 0 when reversing
    const AudioSource* engine() const { return engine_; }
    const AudioSource* squeal() const { return squeal_; }
    const AudioSource* nitro() const { return nitro_; }
    const AudioSource* impact() const { return impact_; }
    // The car's level: its sound factor and how far it is from the camera.
    float level() const { return level_; }

    void Reflect(FieldVisitor& v) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnHit(const Collision& c);
    void Keep(AudioSource* s, float volume, float pitch);

    VehicleController* car_ = nullptr;
    VehicleEffects* effects_ = nullptr;
    AudioSource* engine_ = nullptr;
    AudioSource* squeal_ = nullptr;
    AudioSource* nitro_ = nullptr;
    AudioSource* impact_ = nullptr;
    Connection hit_;
    float revs_ = 0.f;
    float load_ = 0.f;
    float level_ = 0.f;
    float sinceImpact_ = 10.f;
    int gear_ = 1;
};

}  // namespace platform
