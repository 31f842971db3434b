/*
 * Runs particle systems on simulated time and checks their life cycle: emission, the death of the
 * last particle, the onStopped signal and the stop action. Make() builds a one-second system whose
 * particles live half a second, and Run() advances the world in steps of 0.01 s. The fixture
 * counts in stopped_ how often a system finished.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"

namespace platform {
namespace {

// No renderer here: particles simulate headless.
class ParticleTest : public ::testing::Test {
protected:
    // The system already plays once the component is added, so these settings reach a running
    // system.
    ParticleSystem* Make(bool looping, ParticleSystem::StopAction action = ParticleSystem::StopAction::None) {
        go_ = GameObject::Create("Fx");
        ParticleSystem* ps = go_->AddComponent<ParticleSystem>();
        ps->duration = 1.f;
        ps->looping = looping;
        ps->startLifetime = MinMax(0.5f);
        ps->rateOverTime = 20.f;
        ps->stopAction = action;
        hooks_.Add(ps->onStopped.Connect([this] { ++stopped_; }));
        return ps;
    }
    // Adding 0.5 rounds to the nearest step: 0.7 s gives 70 steps even if the float product falls
    // just short of 70.
    void Run(float seconds) { world_.Step(int(seconds * 100.f + 0.5f), 0.01f); }

    World world_;
    GameObject* go_ = nullptr;
    int stopped_ = 0;
    // Declared last and so destroyed first, before the world and the counter its callback uses.
    Connections hooks_;
};

TEST_F(ParticleTest, OneShotPlaysUntilItsLastParticleDiesThenRunsItsStopAction) {
    ParticleSystem* ps = Make(false, ParticleSystem::StopAction::Disable);
    EXPECT_TRUE(ps->isPlaying()) << "plays on awake";
    Run(0.5f);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_TRUE(ps->isEmitting());
    // 20 a second for half a second gives about 10.
    EXPECT_GT(ps->particleCount(), 5u);
    Run(0.7f);  // past the duration, particles still alive
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_GT(ps->particleCount(), 0u);
    EXPECT_TRUE(go_->activeSelf());
    // Now at 1.7 s. The last particles were born near 1.0 s and died near 1.5 s, which ends the
    // system.
    Run(0.5f);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0u);
    EXPECT_EQ(stopped_, 1);
    EXPECT_FALSE(go_->activeSelf()) << "stop action deactivates the object";

    // Reactivated, it plays again from the start.
    go_->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    Run(2.f);
    EXPECT_EQ(stopped_, 2);
}

TEST_F(ParticleTest, LoopingKeepsPlayingAndStopLetsParticlesFinish) {
    ParticleSystem* ps = Make(true, ParticleSystem::StopAction::Destroy);
    Run(3.f);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_TRUE(ps->isEmitting());
    EXPECT_EQ(stopped_, 0);
    // Stop() without a clear ends playing at once but leaves the live particles. onStopped waits
    // for the last of them, at most 0.5 s away.
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_GT(ps->particleCount(), 0u);
    // The object is about to be destroyed, and a Ref can be tested afterwards where go_ would
    // dangle.
    const Ref<GameObject> ref(go_);
    Run(0.6f);
    EXPECT_EQ(stopped_, 1);
    EXPECT_FALSE(ref) << "stop action destroys the object at the end of the frame";
}

TEST_F(ParticleTest, BurstsFireOncePerCycleAndRespectTheCap) {
    ParticleSystem* ps = Make(true);
    ps->rateOverTime = 0.f;
    // Longer than the whole test, so no particle dies and the counts simply add up.
    ps->startLifetime = MinMax(5.f);
    // Listed out of time order on purpose: the burst at 0 must still fire first.
    ps->bursts = {{0.5f, 7}, {0.f, 3}};
    ps->maxParticles = 100;
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 3u) << "a burst at 0 fires on Play";
    Run(0.6f);
    EXPECT_EQ(ps->particleCount(), 10u);
    Run(1.f);  // into the second cycle, past both bursts again
    // At 1.6 s the second cycle has added 3 at 1.0 s and 7 at 1.5 s: 10 + 10 = 20.
    EXPECT_EQ(ps->particleCount(), 20u);
    ps->maxParticles = 22;
    ps->Emit(10);
    // 20 + 10 would be 30. Emit fills up to the cap instead of refusing the whole request.
    EXPECT_EQ(ps->particleCount(), 22u);
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0u);
    EXPECT_EQ(stopped_, 1) << "stopping with a clear finishes at once";
}

TEST_F(ParticleTest, GravityPullsParticlesDown) {
    ParticleSystem* ps = Make(true);
    ps->Stop(true);
    ps->startSpeed = MinMax(0.f);
    ps->gravityModifier = 1.f;
    ps->startLifetime = MinMax(2.f);
    ps->Emit(1);
    ps->Simulate(1.f);
    ASSERT_EQ(ps->particleCount(), 1u);
    // A fall of one second from rest is 0.5 * 9.81 = 4.9 m. The tolerance of 0.3 leaves room for
    // the error of stepwise integration.
    EXPECT_NEAR(ps->particles()[0].position.y, -0.5f * 9.81f, 0.3f);
}

}  // namespace
}  // namespace platform
