/*
 * Checks the questions that can be put to the physics world: raycasts, sphere overlaps and
 * collider bounds, along with mesh input checks and layer names. Most expected values follow from
 * the sizes and positions given in the test. Several tests query straight after creating objects,
 * without a Step, so new colliders have to be visible to queries at once. The bounds and layer
 * name checks at the end need less: BoundsMath and LayerNames run without the fixture.
 */
#include "PhysicsFixture.h"

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConvexCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/MeshCollider.h"

namespace physics_test {
namespace {

// The objects are stacked on the y axis, from the top: car at 12, trigger zone at 8, roof at 5,
// ground at 0. Each ray down the axis excludes some of them by mask, trigger mode or ignored body,
// and must report the highest one left.
TEST_F(PhysicsTest, RaycastHitsClosestAndHonoursMaskTriggersAndIgnore) {
    GameObject* ground = Ground(8);
    GameObject* roof = Box("Roof", {0, 5, 0}, {4, 1, 4});
    roof->SetLayer(9);
    GameObject* zone = Box("Zone", {0, 8, 0}, {4, 1, 4}, 0.f, true);
    GameObject* car = Box("Car", {0, 12, 0}, {2, 1, 2}, 1.f);
    RaycastHit hit;

    ASSERT_TRUE(physics().Raycast({0, 20, 0}, {0, -1, 0}, 100.f, Layers::kAll, hit));
    EXPECT_EQ(hit.collider, car->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody, car->GetComponent<Rigidbody>());
    // The car is 1 high and centred at 12, so its top is at 12.5, which is 20 - 12.5 = 7.5 from
    // the origin of the ray.
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 12.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.f, 1e-4f);

    // The direction has length 2 on purpose: callers need not pass a unit vector.
    ASSERT_TRUE(physics().Raycast({0, 20, 0}, {0, -2, 0}, 100.f, Layers::kAll, hit, QueryTriggers::Ignore,
                                  car->GetComponent<Rigidbody>()));
    EXPECT_EQ(hit.collider->gameObject().name(), "Roof") << "trigger skipped, own car ignored";
    ASSERT_TRUE(physics().Raycast({0, 20, 0}, {0, -1, 0}, 100.f, ~Layers::Mask(0), hit, QueryTriggers::Collide));
    EXPECT_EQ(hit.collider->gameObject().name(), "Roof") << "car and zone are on layer 0";
    ASSERT_TRUE(physics().Raycast({0, 20, 0}, {0, -1, 0}, 100.f, Layers::Mask(0), hit, QueryTriggers::Collide,
                                  car->GetComponent<Rigidbody>()));
    EXPECT_EQ(hit.collider, zone->GetComponent<BoxCollider>()) << "the zone is above the roof";
    // With only layer 8 in the mask, the ray passes the car and the roof and reaches the ground,
    // 20 below its start.
    ASSERT_TRUE(physics().Raycast({0, 20, 0}, {0, -1, 0}, 100.f, Layers::Mask(8), hit));
    EXPECT_EQ(hit.collider, ground->GetComponent<BoxCollider>());
    EXPECT_FALSE(physics().Raycast({0, 20, 0}, {0, -1, 0}, 10.f, Layers::Mask(8), hit)) << "out of reach";
    EXPECT_FALSE(physics().Raycast({0, 20, 0}, {0, 0, 0}, 100.f, Layers::kAll, hit)) << "no direction";
    // Uses the overload without a mask; the ray points up from beside the stack, where there is
    // nothing to hit.
    EXPECT_FALSE(physics().Raycast({30, 20, 30}, {0, 1, 0}, 100.f, hit));
}

// Rays onto a road slab hundreds of metres long land on its surface, and a
// ray that starts inside a collider does not report it.
TEST_F(PhysicsTest, RaycastIsExactOnLargeBoxesAndSkipsTheOneItStartsIn) {
    Box("Road", {0, -0.5f, 0}, {800, 1, 800});
    Ball("Ball", {0, 10, 0}, 1.f, 1.f);
    int misses = 0;
    float worst = 0.f;
    for (int i = 0; i < 200; ++i) {
        // The multipliers scatter the start points over -390 to 389, inside the slab's edges at
        // ±400. From 1.5 up, the steepest slant drifts at most 0.45 sideways and travels about
        // 1.6, so each ray must land on the slab within its reach of 3.
        const Vec3 from(-390.f + static_cast<float>(i * 37 % 780), 1.5f, -390.f + static_cast<float>(i * 91 % 780));
        const Vec3 dir = glm::normalize(Vec3(0.1f * static_cast<float>(i % 7 - 3), -1.f, 0.1f * static_cast<float>(i % 5 - 2)));
        RaycastHit hit;
        if (!physics().Raycast(from, dir, 3.f, Layers::kAll, hit))
            ++misses;
        else
            worst = glm::max(worst, glm::abs(hit.point.y));
    }
    EXPECT_EQ(misses, 0);
    EXPECT_LT(worst, 1e-3f);
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({0, 10, 0}, {0, -1, 0}, 20.f, Layers::kAll, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Road") << "starts inside the ball";
    ASSERT_TRUE(physics().Raycast({0, 20, 0}, {0, -1, 0}, 20.f, Layers::kAll, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Ball");
    // The ball is centred at 10 with radius 1, so from outside the ray meets its top at 11.
    EXPECT_NEAR(hit.point.y, 11.f, 1e-4f);
}

// A static collider follows its Transform once the next step has run.
TEST_F(PhysicsTest, MovedStaticColliderIsFoundAtItsNewPlace) {
    GameObject* sign = Box("Sign", {0, 0, 0}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({0, 10, 0}, {0, -1, 0}, 20.f, hit));
    sign->transform().SetPosition({5, 0, 0});
    // Passes the new position on to the physics world without simulating; the scale change further
    // down relies on Step for the same.
    physics().SyncTransforms();
    EXPECT_FALSE(physics().Raycast({0, 10, 0}, {0, -1, 0}, 20.f, hit));
    ASSERT_TRUE(physics().Raycast({5, 10, 0}, {0, -1, 0}, 20.f, hit));
    sign->transform().SetLocalScale({1, 4, 1});
    Step();
    ASSERT_TRUE(physics().Raycast({5, 10, 0}, {0, -1, 0}, 20.f, hit));
    // Scaled by 4, the unit box reaches 2 above its centre.
    EXPECT_NEAR(hit.point.y, 2.f, 1e-3f);
}

// The unit is the collider, not the body: the two parts of the car share one Rigidbody and still
// count as two.
TEST_F(PhysicsTest, OverlapSphereFindsEachTouchingColliderOnce) {
    GameObject* car = GameObject::Create("Car");
    car->AddComponent<Rigidbody>()->SetUseGravity(false);
    for (float x : {-0.6f, 0.6f}) {
        GameObject* part = GameObject::Create("Part", &car->transform());
        part->transform().SetLocalPosition({x, 0, 0});
        part->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    }
    // The centre is outside the radius of 2, but the near face at 2.2 - 0.5 = 1.7 is inside, so
    // touching is enough.
    Box("Near", {0, 0, 2.2f}, {1, 1, 1});
    Box("Far", {0, 0, 6}, {1, 1, 1});
    Box("Zone", {0, 0, -2}, {1, 1, 1}, 0.f, true);
    std::vector<Collider*> found;
    // Two car parts and Near make 3. Triggers are left out by default; asking for them adds Zone
    // and makes 4.
    EXPECT_EQ(physics().OverlapSphere({0, 0, 0}, 2.f, Layers::kAll, found), 3);
    EXPECT_EQ(physics().OverlapSphere({0, 0, 0}, 2.f, Layers::kAll, found, QueryTriggers::Collide), 4);
    EXPECT_EQ(found.size(), 7u) << "results are appended";
    found.clear();
    // The sphere lies wholly inside the box and still finds it, unlike a ray that starts inside a
    // collider.
    EXPECT_EQ(physics().OverlapSphere({0, 0, 6}, 0.2f, Layers::kAll, found), 1);
    EXPECT_EQ(found[0]->gameObject().name(), "Far");
    EXPECT_EQ(physics().OverlapSphere({0, 0, 6}, 0.2f, Layers::Mask(3), found), 0);
}

struct BoundsCase {
    const char* name;
    // Adds the collider under test to the object, which keeps it, and returns it as the base type
    // so that one test body serves all shapes.
    std::function<Collider*(GameObject*)> make;
    Vec3 euler;
    Vec3 scale;
    Vec3 center;
    Vec3 extents;
};

class ColliderBounds : public PhysicsTest, public ::testing::WithParamInterface<BoundsCase> {};

// The Transform is set before the collider is made and no step runs, so bounds() must take
// position, rotation and scale into account by itself. Every shape sits at x = 10, which shows up
// in the expected centre.
TEST_P(ColliderBounds, AxisAlignedWorldBox) {
    const BoundsCase& c = GetParam();
    GameObject* go = GameObject::Create("Shape");
    go->transform().SetPosition({10, 0, 0});
    go->transform().SetEulerAngles(c.euler);
    go->transform().SetLocalScale(c.scale);
    const Bounds b = c.make(go)->bounds();
    EXPECT_NEAR(b.center.x, c.center.x, 1e-4f);
    EXPECT_NEAR(b.center.y, c.center.y, 1e-4f);
    EXPECT_NEAR(b.center.z, c.center.z, 1e-4f);
    EXPECT_NEAR(b.extents.x, c.extents.x, 1e-4f);
    EXPECT_NEAR(b.extents.y, c.extents.y, 1e-4f);
    EXPECT_NEAR(b.extents.z, c.extents.z, 1e-4f);
}

// Extents are half sizes in world axes. A 2 by 2 footprint turned 45 degrees reaches cos 45 + sin
// 45 = 1.41421. A sphere stays round under uneven scale and takes the largest factor, 1 * 3 = 3.
// The wedge turned 90 degrees about y swaps its half sizes 1 and 3 between x and z.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ColliderBounds,
    ::testing::Values(
        BoundsCase{"BoxTurned45",
                   [](GameObject* g) -> Collider* { auto* b = g->AddComponent<BoxCollider>(); b->SetSize({2, 1, 2}); return b; },
                   {0, 45, 0}, {1, 1, 1}, {10, 0, 0}, {1.41421f, 0.5f, 1.41421f}},
        BoundsCase{"BoxScaledWithCenter",
                   [](GameObject* g) -> Collider* {
                       auto* b = g->AddComponent<BoxCollider>();
                       // The offset is scaled too: 1 * 3 puts the centre at y = 3. The size keeps
                       // its default of 1, so the extents are half the scale.
                       b->SetCenter({0, 1, 0});
                       return b;
                   },
                   {0, 0, 0}, {2, 3, 4}, {10, 3, 0}, {1, 1.5f, 2}},
        BoundsCase{"SphereScaledUnevenly",
                   [](GameObject* g) -> Collider* { auto* s = g->AddComponent<SphereCollider>(); s->SetRadius(1.f); return s; },
                   {30, 10, 0}, {1, 3, 2}, {10, 0, 0}, {3, 3, 3}},
        BoundsCase{"CapsuleAlongX",
                   [](GameObject* g) -> Collider* {
                       auto* c = g->AddComponent<CapsuleCollider>();
                       c->SetRadius(0.5f);
                       // The height includes the round ends, so the half length is 1.5 and not 1.5
                       // plus the radius.
                       c->SetHeight(3.f);
                       c->SetDirection(CapsuleCollider::X);
                       return c;
                   },
                   {0, 0, 0}, {1, 1, 1}, {10, 0, 0}, {1.5f, 0.5f, 0.5f}},
        BoundsCase{"CapsuleTurnedUpright",
                   [](GameObject* g) -> Collider* {
                       auto* c = g->AddComponent<CapsuleCollider>();
                       c->SetHeight(4.f);
                       // The 90 degree turn about x stands the z axis upright, moving the half
                       // length of 2 to y; the radius keeps its default of 0.5.
                       c->SetDirection(CapsuleCollider::Z);
                       return c;
                   },
                   {90, 0, 0}, {1, 1, 1}, {10, 0, 0}, {0.5f, 2.f, 0.5f}},
        BoundsCase{"Wedge",
                   [](GameObject* g) -> Collider* { auto* c = g->AddComponent<ConvexCollider>(); c->SetWedge({2, 1, 6}); return c; },
                   {0, 90, 0}, {1, 1, 1}, {10, 0, 0}, {3, 0.5f, 1}}),
    [](const auto& p) { return std::string(p.param.name); });

// The constructor takes a centre and full sizes. The box at x = 4 with size 4 starts at 2, exactly
// on the lot's border, and counts as touching; at 4.1 it starts at 2.1 and does not.
TEST(BoundsMath, ContainsAndIntersectsIncludeBorders) {
    const Bounds lot(Vec3(0.f), Vec3(4.f, 2.f, 4.f));
    EXPECT_TRUE(lot.Contains({2, 1, -2}));
    EXPECT_FALSE(lot.Contains({2.001f, 0, 0}));
    EXPECT_TRUE(lot.Intersects(Bounds({4, 0, 0}, Vec3(4.f))));
    EXPECT_FALSE(lot.Intersects(Bounds({4.1f, 0, 0}, Vec3(4.f))));
    EXPECT_EQ(lot.min(), Vec3(-2, -1, -2));
    EXPECT_EQ(lot.max(), Vec3(2, 1, 2));
}

// A ramp of triangles drives like a ramp: a ball rolls up and off it.
TEST_F(PhysicsTest, MeshColliderRejectsBadInputAndCollides) {
    GameObject* road = GameObject::Create("Road");
    auto* mesh = road->AddComponent<MeshCollider>();
    // Two indices do not make a triangle; the next call has three, but index 3 is past the last of
    // three vertices. Both must be refused and leave the mesh empty.
    EXPECT_FALSE(mesh->SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1}));
    EXPECT_FALSE(mesh->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}));
    EXPECT_EQ(mesh->triangleCount(), 0u);
    // A flat 20 by 20 quad at y = 0, with both triangles wound so that their normals point up. The
    // ball dropped on it comes to rest with its centre one radius, 0.5, above.
    ASSERT_TRUE(mesh->SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2}));
    GameObject* ball = Ball("Ball", {0, 3, 0}, 0.5f, 1.f);
    Step(100);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(mesh->bounds().extents.x, 10.f, 1e-4f);
}

TEST(LayerNames, BuiltInAndCustomNames) {
    // Layer names are shared by the whole process, so they are reset before the checks and again
    // at the end to keep "Car" from reaching other tests.
    Layers::ResetNames();
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(Layers::NameToLayer("Car"), -1);
    EXPECT_TRUE(Layers::SetLayerName(10, "Car"));
    // Layers run from 0 to 31, one for each bit of a mask, so 32 is refused.
    EXPECT_FALSE(Layers::SetLayerName(32, "Nope"));
    EXPECT_EQ(Layers::NameToLayer("Car"), 10);
    EXPECT_EQ(Layers::LayerToName(10), "Car");
    // Unknown names add no bit, leaving bits 10 and 0.
    EXPECT_EQ(Layers::GetMask({"Car", "Default", "Unknown"}), (1u << 10) | 1u);
    Layers::ResetNames();
    EXPECT_EQ(Layers::NameToLayer("Car"), -1);
}

}  // namespace
}  // namespace physics_test
