// What a car shows and plays of its driving: smoke and skid marks in a
// slide, marks that fade and a ring of strips that is reused, the nitro
// flame, and the engine, squeal and crash sounds.
#include "VehicleFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/vehicle/VehicleAudio.h"
#include "platform/vehicle/VehicleEffects.h"

namespace vehicle_test {

class EffectsTest : public VehicleTest {
protected:
    VehicleEffects* Fx(VehicleController* c) { return c->gameObject().GetComponentInChildren<VehicleEffects>(); }
    VehicleAudio* Sound(VehicleController* c) { return c->gameObject().GetComponentInChildren<VehicleAudio>(); }
    // Sends the same input before every step for the given time. The step count is cut to a whole
    // number, so a span can fall slightly short of the seconds asked for; checks after it should
    // leave some margin.
    void Hold(VehicleController& c, const VehicleInput& in, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / Time::fixedDeltaTime()); ++i) {
            c.SetInput(in);
            Step();
        }
    }
    size_t Smoke(VehicleEffects* fx) { return fx->smoke(0)->particleCount() + fx->smoke(1)->particleCount(); }
};

TEST_F(EffectsTest, HandbrakeTurnSmokesAndLeavesMarksThatFadeAway) {
    VehicleController* car = Car();
    VehicleEffects* fx = Fx(car);
    ASSERT_NE(fx, nullptr) << "every car gets its effects";
    // Marks now last 1 + 1 = 2 s in place of the defaults, short enough for the test to see them
    // both linger and vanish.
    fx->markHold = 1.f;
    fx->markFade = 1.f;
    DriveTo(*car, 70.f);
    Hold(*car, {1.f, 0.f, 0.f, false, false}, 1.f);
    EXPECT_EQ(fx->marksLaid(), 0) << "straight driving leaves no marks";
    EXPECT_EQ(Smoke(fx), 0u);

    Hold(*car, {0.3f, 0.f, 1.f, true, false}, 1.f);
    EXPECT_GT(fx->slide(), 0.f);
    EXPECT_GT(Smoke(fx), 20u);
    EXPECT_GT(fx->marksLaid(), 10);
    EXPECT_GT(fx->liveStrips(), 0);

    // Stopped and straight: the marks stay a while, then fade and go.
    Hold(*car, {0.f, 1.f, 0.f, false, false}, 1.2f);
    const long laid = fx->marksLaid();
    // This check comes 1.2 + 0.5 = 1.7 s after the slide phase, within the 2 s that marks last, so
    // strips must still be there while the laid count stands still. The 3 s that follow take them
    // past their end.
    Hold(*car, {0.f, 0.f, 0.f, false, false}, 0.5f);
    EXPECT_EQ(fx->marksLaid(), laid);
    EXPECT_GT(fx->liveStrips(), 0);
    Hold(*car, {0.f, 0.f, 0.f, false, false}, 3.f);
    EXPECT_EQ(fx->liveStrips(), 0);
    EXPECT_EQ(Smoke(fx), 0u);
}

TEST_F(EffectsTest, ALongSlideReusesItsRingOfStrips) {
    VehicleController* car = Car();
    VehicleEffects* fx = Fx(car);
    // The whole run takes about 12 x 2 = 24 s, so no strip has time to fade. Only reuse of the
    // ring can then keep the live count within the limit for the two wheels.
    fx->markHold = 100.f;
    DriveTo(*car, 60.f);
    int most = 0;
    for (int turn = 0; turn < 12; ++turn) {
        Hold(*car, {0.4f, 0.f, 1.f, true, false}, 0.8f);
        Hold(*car, {1.f, 0.f, 0.f, false, false}, 1.2f);  // back up to speed
        most = std::max(most, fx->liveStrips());
    }
    EXPECT_LE(most, 2 * VehicleEffects::kStripsPerWheel);
    EXPECT_GT(fx->marksLaid(), 2 * VehicleEffects::kStripsPerWheel * 2) << "more strips laid than the ring holds";
}

// Moved while sliding (a reset, a mission start), the car starts new marks
// where it lands instead of drawing one across the map.
TEST_F(EffectsTest, ACarMovedMidSlideDrawsNoStreak) {
    VehicleController* car = Car();
    VehicleEffects* fx = Fx(car);
    DriveTo(*car, 60.f);
    Hold(*car, {0.4f, 0.f, 1.f, true, false}, 0.5f);
    ASSERT_GT(fx->slide(), 0.f);
    // Transport zeroes both velocities, so they are saved here and put back after the move.
    // Otherwise the car would arrive standing still, and there would be no slide to draw marks
    // from.
    const Vec3 v = car->rigidbody()->velocity();
    const Vec3 w = car->rigidbody()->angularVelocity();
    car->Transport(car->transform().position() + Vec3(60.f, 0.f, 0.f), car->transform().rotation());
    car->rigidbody()->SetVelocity(v);
    car->rigidbody()->SetAngularVelocity(w);
    Hold(*car, {0.4f, 0.f, 1.f, true, false}, 0.5f);
    float longest = 0.f;
    for (int wheel = 0; wheel < 2; ++wheel)
        for (int k = 0; k < VehicleEffects::kStripsPerWheel; ++k) {
            const LineRenderer* line = fx->strip(wheel, k);
            // Measures the gap between neighbouring points, passing over strips that are absent or
            // switched off. A segment joining the old place to the new one would be about 60 m
            // long, far above the 3 m allowed.
            for (size_t i = 1; line && line->enabled() && i < line->positionCount(); ++i)
                longest = std::max(longest, glm::distance(line->GetPosition(i), line->GetPosition(i - 1)));
        }
    // Makes sure marks were drawn at all; with none, the longest gap would be 0 and the next check
    // would pass for nothing.
    EXPECT_GT(fx->marksLaid(), 10);
    EXPECT_LT(longest, 3.f);
}

TEST_F(EffectsTest, NitroBurnsAFlameUntilTheTankIsEmpty) {
    VehicleController* car = Car();
    VehicleEffects* fx = Fx(car);
    Hold(*car, {1.f, 0.f, 0.f, false, false}, 0.5f);
    EXPECT_FALSE(fx->flameOn());
    ASSERT_TRUE(car->UseNitro());
    Hold(*car, {1.f, 0.f, 0.f, false, false}, 0.3f);
    EXPECT_TRUE(fx->flameOn());
    EXPECT_GT(fx->flame(0)->particleCount(), 5u);
    EXPECT_GT(fx->flame(1)->particleCount(), 5u);
    // Capacity over burn rate is the length of a full boost in seconds. The extra 0.5 s lets the
    // last flame particles die, so the count can be checked for exactly 0.
    Hold(*car, {1.f, 0.f, 0.f, false, false}, car->nitroCapacity() / car->tuning.nitroBurnRate + 0.5f);
    EXPECT_FALSE(car->boosting());
    EXPECT_FALSE(fx->flameOn());
    EXPECT_EQ(fx->flame(0)->particleCount(), 0u);
}

TEST_F(EffectsTest, EngineFollowsTheRevsAndTyresSquealInASlide) {
    VehicleController* car = Car();
    VehicleAudio* sound = Sound(car);
    ASSERT_NE(sound, nullptr) << "every car gets its sounds";
    Hold(*car, {0.f, 0.f, 0.f, false, false}, 0.5f);
    ASSERT_TRUE(sound->engine()->isPlaying());
    const float idle = sound->engine()->pitch();
    EXPECT_NEAR(idle, sound->idlePitch, 0.05f);
    EXPECT_FALSE(sound->squeal()->isPlaying());

    // Pulling away: the revs climb through first gear, drop at the change up.
    float high = 0.f;
    int gear = 1;
    // Samples the pitch every 0.1 s and keeps the highest, because it falls again at each change
    // up and a single reading at the end could miss the peak.
    while (car->speed() < 100.f && gear < 4) {
        Hold(*car, {1.f, 0.f, 0.f, false, false}, 0.1f);
        high = std::max(high, sound->engine()->pitch());
        gear = sound->gear();
    }
    EXPECT_GT(high, idle + 0.8f);
    EXPECT_GE(gear, 3);
    EXPECT_GT(sound->engine()->volume(), 0.9f * sound->engineVolume);  // full throttle: full load
    EXPECT_FALSE(sound->squeal()->isPlaying());

    Hold(*car, {0.3f, 0.f, 1.f, true, false}, 0.6f);
    EXPECT_TRUE(sound->squeal()->isPlaying());
    EXPECT_GT(sound->squeal()->volume(), 0.3f * sound->squealVolume);

    // The sound setting scales it all; the engine off is silence.
    car->soundVolumeFactor = 0.5f;
    Hold(*car, {1.f, 0.f, 0.f, false, false}, 0.2f);
    // Full throttle again, so the drop in volume comes from the halved factor and not from a
    // lighter load. The 0.01 is room for rounding.
    EXPECT_LT(sound->engine()->volume(), 0.5f * sound->engineVolume + 0.01f);
    car->StopEngine();
    // The sound follows the engine state when the car is stepped, so one step has to pass before
    // silence can be expected.
    Step();
    EXPECT_FALSE(sound->engine()->isPlaying());
}

// A crash is as loud as it is hard; a touch at walking pace makes none.
TEST_F(EffectsTest, CrashSoundsByHowHardTheCarHit) {
    struct Case {
        float kmh;
        bool heard;
    };
    float last = 0.f;
    for (const Case c : {Case{5.f, false}, Case{25.f, true}, Case{70.f, true}}) {
        SCOPED_TRACE(c.kmh);
        VehicleController* car = Car({0.f, 0.6f, 0.f});
        GameObject* wall = StaticBox("Wall", {0.f, 1.f, -60.f}, {10.f, 2.f, 1.f});
        VehicleAudio* sound = Sound(car);
        // Keeps the crash from costing health, so a wreck cannot interfere with the sound being
        // measured.
        car->SetInvulnerable(true);
        float heard = 0.f;
        for (int i = 0; i < 600 && car->transform().position().z > -58.f; ++i) {
            // Throttle only below the wanted speed, so the car meets the wall at roughly that
            // speed and not still accelerating.
            const bool push = car->speed() < c.kmh;
            car->SetInput(VehicleInput{push ? 1.f : 0.f, 0.f, 0.f, false, false});
            Step();
            // The sound may be over before the loop ends, so its loudest moment is picked up step
            // by step. The short hold after the loop catches one that starts late.
            if (sound->impact()->isPlaying()) heard = std::max(heard, sound->impact()->volume());
        }
        Hold(*car, {0.f, 0.f, 0.f, false, false}, 0.3f);
        if (sound->impact()->isPlaying()) heard = std::max(heard, sound->impact()->volume());
        EXPECT_EQ(heard > 0.f, c.heard);
        if (c.heard) {
            // Works because the cases are listed from slow to fast: each audible crash is compared
            // with the one before it, and the 25 km/h crash with silence.
            EXPECT_GT(heard, last);
        }
        last = heard;
        // Wall and car are removed and one step is run before the next case, which spawns both
        // again in the same places.
        GameObject::Destroy(wall);
        GameObject::Destroy(&car->gameObject());
        Step();
    }
}

}  // namespace vehicle_test
