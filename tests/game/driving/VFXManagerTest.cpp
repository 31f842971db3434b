/*
 * Checks the cash bursts, cash particles and explosion of VFXManager, using the template the game
 * loads and a world stepped by hand in frames of 1/60 s. A burst sends 15 notes out to random
 * points and then on to a target in screen coordinates, and calls back when the last one lands;
 * notes and particle effects stay in the manager's caches and are used again. The tests read those
 * caches directly to tell a reused object from a new one. Because time moves only in whole frames,
 * timed checks are placed a little before and a little after the expected moment.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/driving/VFXManager.h"
#include "platform/content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

using namespace game;
using platform::Content;
using platform::GameObject;
using platform::ParticleSystem;
using platform::Quat;
using platform::RectTransform;
using platform::Time;
using platform::Vec2;
using platform::Vec3;
using platform::VehicleManager;
using platform::World;

namespace {

constexpr float kFrame = 1.f / 60.f;

class VFXTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Time is shared by all tests in the process and some of them change its scale, so it is
        // reset before the new world starts.
        Time::Reset();
        world = std::make_unique<World>();
        GameObject* go = Content::Instantiate("ui/VFXManager");
        ASSERT_NE(go, nullptr);
        // The instance must be registered by the time Instantiate returns, since no frame has run
        // yet.
        vfx = VFXManager::Instance();
        ASSERT_NE(vfx, nullptr);
    }
    void TearDown() override {
        // Members are destroyed in reverse order, so log would go before world. Ending the world
        // here lets the capture outlive it; vfx must not be used afterwards.
        world.reset();
    }
    // Adding 0.5 before the cast rounds to the nearest frame, so a quotient of 5.9999 still gives
    // 6 frames. 2.15 s becomes 129 frames, and 0.52 s (31.2 frames) becomes 31.
    void Seconds(float s) { world->Step(static_cast<int>(s / kFrame + 0.5f), kFrame); }

    std::unique_ptr<World> world;
    VFXManager* vfx = nullptr;
    platform::LogCapture log;
};

}  // namespace

TEST_F(VFXTest, TheManagerIsTheFirstInstanceAndACopyRemovesItself) {
    GameObject* copy = Content::Instantiate("ui/VFXManager");
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(VFXManager::Instance(), vfx);
    // One frame gives the copy time to go away. Its removal must not clear the instance, which
    // belongs to the first manager, and the copy's pointer is not used after this.
    world->Step(1);
    EXPECT_EQ(VFXManager::Instance(), vfx);
    EXPECT_EQ(log.CountErrors(), 0);
}

// The last note leaves 0.7 s after the first and flies for the same 1.5 s, so it lands at 2.2 s.
// The checks at 2.15 s and 2.25 s stand on either side of that moment.
TEST_F(VFXTest, ABurstCallsBackOnceWhenTheLastNoteLandsAfterTwoPointTwoSeconds) {
    const Vec3 docker(1500.f, 900.f, 0.f);
    int paid = 0;
    vfx->ShowBigCashFX(docker, [&] { ++paid; });
    ASSERT_EQ(vfx->cachedFXs.size(), 15u);
    for (const auto& note : vfx->cachedFXs) {
        ASSERT_TRUE(note);
        EXPECT_TRUE(note->gameObject().activeSelf());
        EXPECT_EQ(note->transform().parent(), &vfx->transform());
    }

    Seconds(2.15f);
    EXPECT_EQ(paid, 0);
    EXPECT_TRUE(vfx->cachedFXs[14]->gameObject().activeSelf()) << "the last note is still on its way";
    EXPECT_FALSE(vfx->cachedFXs[0]->gameObject().activeSelf()) << "the first one landed at 1.5 s";
    Seconds(0.1f);
    EXPECT_EQ(paid, 1);
    // Runs well past the landing to catch a second call, which would pay the player twice.
    Seconds(3.f);
    EXPECT_EQ(paid, 1);

    // Every note ended on the target, small, and hidden.
    for (const auto& note : vfx->cachedFXs) {
        EXPECT_FALSE(note->gameObject().activeSelf());
        EXPECT_LT(glm::distance(note->screenPosition(), Vec2(docker)), 1.f);
        EXPECT_NEAR(note->transform().localScale().x, 0.5f, 1e-3f);
    }
    // And nothing keeps running (no spin left looping).
    EXPECT_EQ(platform::Tweens::ActiveCount(), 0u);
    EXPECT_EQ(log.CountErrors(), 0);
}

TEST_F(VFXTest, NotesFlyOutTowardRandomPointsDrawnXFirstWhileGrowingAndSpinning) {
    // Draws the same numbers the burst will draw by seeding twice with the same value. This works
    // only while the burst takes two numbers for each note, x before y, and nothing else in
    // between. The named variables fix that order, since C++ does not specify the order in which
    // function arguments are evaluated.
    platform::Random::Seed(42);
    std::vector<Vec2> expected;
    for (int j = 0; j < 15; ++j) {
        const float x = platform::Random::Range(-350.f, 350.f);
        const float y = platform::Random::Range(-350.f, 350.f);
        expected.emplace_back(x, y);
    }
    platform::Random::Seed(42);
    // A burst without a callback is allowed.
    vfx->ShowBigCashFX(Vec3(0.f), nullptr);
    for (const auto& note : vfx->cachedFXs) {
        EXPECT_EQ(note->anchoredPosition(), Vec2(0.f));
        EXPECT_EQ(note->transform().localScale(), Vec3(0.f));
    }

    Seconds(0.5f);
    for (int j : {0, 4}) {
        const RectTransform& note = *vfx->cachedFXs[static_cast<size_t>(j)];
        const Vec2 p = note.anchoredPosition();
        const Vec2 e = expected[static_cast<size_t>(j)];
        // The positive dot product rules out the opposite direction and the cross product near
        // zero rules out a sideways drift, so together they put the note on the ray to its point.
        // The tolerance grows with both lengths: for a point 200 away and a note 100 out it is
        // about 200, which is a sideways error of about 1 unit.
        EXPECT_GT(glm::dot(p, e), 0.f) << j;
        EXPECT_NEAR(p.x * e.y - p.y * e.x, 0.f, 1e-2f * glm::length(e) * glm::length(p) + 1e-3f)
            << "note " << j << " leaves along a straight line to its point";
        EXPECT_GT(note.transform().localScale().x, 0.2f);
        EXPECT_GT(std::abs(note.transform().localEulerAngles().z), 1.f) << "spinning";
    }
    // Note 14 waits 0.7 s before leaving.
    EXPECT_EQ(vfx->cachedFXs[14]->anchoredPosition(), Vec2(0.f));

    Seconds(0.52f);  // note 0 has just reached its point
    // 30 and 31 frames make 61, or about 1.017 s, just past the one second of outward flight. The
    // note has doubled in x by then, while its z scale is 1.
    EXPECT_LT(glm::distance(vfx->cachedFXs[0]->anchoredPosition(), expected[0]), 1.f);
    EXPECT_NEAR(vfx->cachedFXs[0]->transform().localScale().x, 2.f, 0.05f);
    EXPECT_NEAR(vfx->cachedFXs[0]->transform().localScale().z, 1.f, 0.05f);
}

// The callback belongs to the burst and not to the notes. The second burst takes over notes still
// in flight, yet the first must still report at its own 2.2 s.
TEST_F(VFXTest, ASecondBurstReusesTheNotesAndEachBurstCallsBackAtItsOwnTime) {
    int first = 0, second = 0;
    vfx->ShowBigCashFX(Vec3(100.f, 100.f, 0.f), [&] { ++first; });
    std::vector<GameObject*> notes;
    for (const auto& n : vfx->cachedFXs) notes.push_back(&n->gameObject());
    // Taken after the first burst has made its notes, so any object the second burst creates would
    // raise this count.
    const size_t objects = platform::Object::LiveCount();

    Seconds(0.5f);
    const Vec3 docker(1200.f, 700.f, 0.f);
    vfx->ShowBigCashFX(docker, [&] { ++second; });
    EXPECT_EQ(platform::Object::LiveCount(), objects) << "no new notes";
    ASSERT_EQ(vfx->cachedFXs.size(), 15u);
    for (size_t j = 0; j < notes.size(); ++j) EXPECT_EQ(&vfx->cachedFXs[j]->gameObject(), notes[j]);

    // The second burst began at 0.5 s and so is due at 2.7 s. This check falls at 2.25 s, between
    // the two callbacks, and the next one at 2.75 s, after both.
    Seconds(1.75f);  // 2.25 s after the first
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(vfx->cachedFXs[14]->gameObject().activeSelf()) << "the second burst still flies it";
    Seconds(0.5f);  // 2.25 s after the second
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    for (const auto& n : vfx->cachedFXs) {
        EXPECT_FALSE(n->gameObject().activeSelf());
        EXPECT_LT(glm::distance(n->screenPosition(), Vec2(docker)), 1.f) << "the newer burst's target";
    }
    Seconds(1.f);
    EXPECT_EQ(platform::Tweens::ActiveCount(), 0u);
}

TEST_F(VFXTest, TheBurstRunsOnGameTime) {
    int paid = 0;
    vfx->ShowBigCashFX(Vec3(0.f), [&] { ++paid; });
    // Stopped only after the burst has started. Three paused seconds are longer than the whole
    // burst, so a burst on real time would pay here.
    Time::SetTimeScale(0.f);
    Seconds(3.f);
    EXPECT_EQ(paid, 0);
    Time::SetTimeScale(1.f);
    Seconds(2.3f);
    EXPECT_EQ(paid, 1);
}

TEST_F(VFXTest, CashEffectsAreReusedInCreationOrderOnceFinished) {
    const Vec3 a(1.f, 0.f, 1.f), b(5.f, 0.f, 5.f), c(-4.f, 0.f, 9.f);
    vfx->PlayCashVFX(a);
    ASSERT_EQ(vfx->cachedCashVFXs.size(), 1u);
    ParticleSystem* firstFx = vfx->cachedCashVFXs[0].Get();
    EXPECT_TRUE(firstFx->isPlaying());
    EXPECT_EQ(firstFx->transform().position(), a);
    EXPECT_GT(firstFx->particleCount(), 0u);

    Seconds(0.1f);
    vfx->PlayCashVFX(b);  // the first still plays: a second one is made
    ASSERT_EQ(vfx->cachedCashVFXs.size(), 2u);
    ParticleSystem* secondFx = vfx->cachedCashVFXs[1].Get();
    EXPECT_NE(secondFx, firstFx);
    EXPECT_EQ(secondFx->transform().position(), b);

    Seconds(3.f);
    EXPECT_FALSE(firstFx->isPlaying());
    EXPECT_FALSE(firstFx->gameObject().activeSelf()) << "the template switches itself off when done";
    EXPECT_FALSE(secondFx->gameObject().activeSelf());

    // Both effects are idle now, so the choice shows the search order: the first one in the cache
    // is taken, switched on again and moved to the new place.
    vfx->PlayCashVFX(c);
    ASSERT_EQ(vfx->cachedCashVFXs.size(), 2u);
    EXPECT_TRUE(firstFx->gameObject().activeSelf());
    EXPECT_TRUE(firstFx->isPlaying());
    EXPECT_EQ(firstFx->transform().position(), c);
    EXPECT_FALSE(secondFx->gameObject().activeSelf());

    // Spawning alone hands out the finished second one without playing it.
    ParticleSystem* spare = vfx->SpawnVFX(vfx->cashVFX, a);
    EXPECT_EQ(spare, secondFx);
    EXPECT_EQ(spare->transform().position(), a);
    EXPECT_FALSE(spare->isPlaying());

    // Only the cache is emptied, not the objects in it, which is why firstFx can still be used on
    // the lines below.
    vfx->ClearnUp();
    EXPECT_TRUE(vfx->cachedCashVFXs.empty());
    EXPECT_TRUE(firstFx->gameObject().activeSelf()) << "forgotten, not destroyed";
    EXPECT_EQ(log.CountErrors(), 0);
}

// An effect that switched itself off is moved when it is reused, as the test above shows. One that
// has finished but is still active is played again in place, so the requested (7, 0, 7) has no
// effect on it.
TEST_F(VFXTest, AFinishedEffectThatStaysActiveIsReusedWhereItIs) {
    vfx->PlayCashVFX(Vec3(1.f, 0.f, 0.f));
    ParticleSystem* fx = vfx->cachedCashVFXs[0].Get();
    fx->stopAction = ParticleSystem::StopAction::None;
    Seconds(3.f);
    ASSERT_TRUE(fx->gameObject().activeSelf());
    ASSERT_FALSE(fx->isPlaying());
    vfx->PlayCashVFX(Vec3(7.f, 0.f, 7.f));
    EXPECT_EQ(vfx->cachedCashVFXs.size(), 1u);
    EXPECT_EQ(fx->transform().position(), Vec3(1.f, 0.f, 0.f));
    EXPECT_TRUE(fx->isPlaying());
}

TEST_F(VFXTest, TheExplosionIsMadeOnceOnThePlayersCarAndGoesWithIt) {
    vfx->PlayExplosionVfx();  // no player car: nothing
    EXPECT_FALSE(vfx->cachedExplosionVFX);

    platform::PhysicsWorld::Get();
    ASSERT_NE(Content::Instantiate("cars/TestGround"), nullptr);
    auto spawn = [](const Vec3& at) {
        return VehicleManager::Get().Spawn("cars/Car01", at, platform::QuatFromEuler({0.f, 40.f, 0.f}),
                                           VehicleManager::SpawnMode::Player);
    };
    platform::VehicleController* car = spawn({3.f, 0.6f, 4.f});
    ASSERT_NE(car, nullptr);
    vfx->PlayExplosionVfx();
    ParticleSystem* boom = vfx->cachedExplosionVFX.Get();
    ASSERT_NE(boom, nullptr);
    EXPECT_EQ(boom->transform().parent(), &car->transform());
    EXPECT_LT(glm::distance(boom->transform().position(), car->transform().position()), 1e-3f);
    // q and -q are the same rotation, hence the absolute value. Had the effect taken on the car's
    // 40 degree turn, the product would be cos 20°, about 0.94, far outside the tolerance.
    EXPECT_NEAR(std::abs(glm::dot(boom->transform().rotation(), Quat(1.f, 0.f, 0.f, 0.f))), 1.f, 1e-4f)
        << "unrotated, though the car is turned";
    EXPECT_TRUE(boom->isPlaying());
    std::vector<ParticleSystem*> layers;
    boom->gameObject().GetComponentsInChildren(layers);
    for (ParticleSystem* p : layers) EXPECT_TRUE(p->isPlaying()) << p->gameObject().name();

    Seconds(5.f);
    vfx->PlayExplosionVfx();
    EXPECT_EQ(vfx->cachedExplosionVFX.Get(), boom) << "played again, not made again";
    EXPECT_TRUE(boom->isPlaying());

    // The explosion is a child of the car and goes with it. The cached reference must then read as
    // empty, so that the next call makes a new effect on the new car; boom must not be used from
    // here on.
    GameObject::DestroyImmediate(&car->gameObject());
    EXPECT_FALSE(vfx->cachedExplosionVFX);
    platform::VehicleController* next = spawn({-6.f, 0.6f, 0.f});
    vfx->PlayExplosionVfx();
    ASSERT_TRUE(vfx->cachedExplosionVFX);
    EXPECT_EQ(vfx->cachedExplosionVFX->transform().parent(), &next->transform());
    EXPECT_EQ(log.CountErrors(), 0);
}
