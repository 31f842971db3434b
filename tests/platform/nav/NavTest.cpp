// Paths over a navigation mesh built from drivable triangles: round
// buildings, never to where no road goes, and agents that drive them.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"

using namespace platform;

namespace {

// Collects triangles in the vertex and index form that NavMesh::Build takes. Each quad adds its
// own four vertices, so neighbouring quads share none and the mesh has to join them where their
// edges touch.
struct Surface {
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;
    // A flat quad between two corners, wound either way.
    void Quad(float x0, float z0, float x1, float z1, float y = 0.f, bool flip = false) {
        // Must be read before the insert, since the indices below count from the quad's first
        // vertex. For a second quad b is 4, which gives the triangles 4, 6, 5 and 4, 7, 6.
        const uint32_t b = static_cast<uint32_t>(vertices.size());
        vertices.insert(vertices.end(), {{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}});
        // With x0 < x1 and z0 < z1 the default order has its right-hand normal pointing up, and
        // flip turns it down.
        if (flip)
            indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        else
            indices.insert(indices.end(), {b, b + 2, b + 1, b, b + 3, b + 2});
    }
};

// True when the segment passes through the square |x|,|z| < half.
bool CrossesSquare(const Vec3& a, const Vec3& b, float half) {
    // Tests 101 evenly spaced points, both ends included; on a 60 m segment they are 0.6 m apart.
    // The comparison is strict, so a path that runs exactly along the edge of the square does not
    // count as crossing it.
    for (int i = 0; i <= 100; ++i) {
        const Vec3 p = glm::mix(a, b, i / 100.f);
        if (std::abs(p.x) < half && std::abs(p.z) < half) return true;
    }
    return false;
}

// Adds up the segments between neighbouring corners, so an empty path or a single corner gives 0.
float Length(const std::vector<Vec3>& corners) {
    float d = 0.f;
    for (size_t i = 1; i < corners.size(); ++i) d += glm::distance(corners[i - 1], corners[i]);
    return d;
}

}  // namespace

TEST(NavMesh, PathGoesRoundABuilding) {
    // The same 20 m block in the middle, once as an obstacle standing on open
    // ground and once as a hole in the roads around it.
    for (bool asObstacle : {true, false}) {
        SCOPED_TRACE(asObstacle ? "obstacle on the ground" : "roads round a block");
        Surface s;
        std::vector<NavObstacle> obstacles;
        if (asObstacle) {
            s.Quad(-50, -50, 50, 50);
            // Centre and full size: the box spans -10 to 10 in x and z and stands on the ground
            // from y = 0 to 20.
            obstacles.push_back(NavObstacle::Box({0, 10, 0}, {20, 20, 20}));
        } else {
            // The four quads surround the same square that the box covers in the other case, so
            // both cases share the checks below.
            s.Quad(-50, -50, 50, -10);
            s.Quad(-50, 10, 50, 50, 0.f, true);  // wound the other way round
            s.Quad(-50, -10, -10, 10);
            s.Quad(10, -10, 50, 10);
        }
        NavMesh mesh;
        ASSERT_TRUE(mesh.Build(s.vertices, s.indices, obstacles)) << mesh.error();
        std::vector<Vec3> corners;
        ASSERT_TRUE(mesh.FindPath({-30, 0, 0}, {30, 0, 0}, corners));
        ASSERT_GE(corners.size(), 3u) << "a straight line would go through the block";
        EXPECT_NEAR(glm::distance(corners.front(), Vec3(-30, 0, 0)), 0.f, 0.5f);
        EXPECT_NEAR(glm::distance(corners.back(), Vec3(30, 0, 0)), 0.f, 0.5f);
        for (size_t i = 1; i < corners.size(); ++i)
            EXPECT_FALSE(CrossesSquare(corners[i - 1], corners[i], 10.f)) << "segment " << i;
        // The straight line is 60 m. The shortest way past two corners of the block is 22.4 + 20 +
        // 22.4, about 64.7 m, so the limits accept a close detour and refuse a wide one.
        EXPECT_GT(Length(corners), 62.f);
        EXPECT_LT(Length(corners), 75.f);

        // In the open, two corners: start and end.
        ASSERT_TRUE(mesh.FindPath({-30, 0, -30}, {30, 0, -30}, corners));
        // At z = -30 the line passes 20 m clear of the block. The vector still held the detour, so
        // a count of two also shows that FindPath replaces old contents.
        EXPECT_EQ(corners.size(), 2u);
    }
}

TEST(NavMesh, NoPathWhereNoRoadGoes) {
    Surface s;
    s.Quad(-50, -50, 50, 50);
    s.Quad(200, 0, 260, 60);  // an island nothing leads to
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(s.vertices, s.indices, {NavObstacle::Box({0, 10, 0}, {30, 20, 30})}));
    struct Case {
        const char* name;
        Vec3 to;
    };
    const Case cases[] = {
        {"on a disconnected island", {230, 0, 30}},
        {"far off every surface", {500, 0, 500}},
        {"inside the building", {0, 0, 0}},
        {"high above the ground", {-30, 40, -30}},
    };
    // Starts out filled, so the first failed search has to clear it and not merely leave it alone.
    std::vector<Vec3> corners{{1, 2, 3}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_FALSE(mesh.FindPath({-40, 0, -40}, k.to, corners));
        EXPECT_TRUE(corners.empty());
    }
    EXPECT_FALSE(mesh.FindPath({500, 0, 500}, {-40, 0, -40}, corners)) << "from off the mesh";
    // The same start with a reachable target succeeds, so the failures above come from their
    // targets. The straight line would cross the building at the origin, so this path has to go
    // round.
    EXPECT_TRUE(mesh.FindPath({-40, 0, -40}, {40, 0, 40}, corners));
}

TEST(NavMesh, BadSurfacesAreRefusedWithAReason) {
    LogCapture log;
    NavMesh mesh;
    EXPECT_FALSE(mesh.Build({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2}));
    EXPECT_TRUE(log.HasError("navigation mesh: index 2 is past the 2 vertices"));
    EXPECT_FALSE(mesh.Build({{0, 0, 0}}, {0, 0}));
    EXPECT_TRUE(log.HasError("navigation mesh: the surface needs whole triangles (2 indices)"));
    // A wall is not drivable.
    EXPECT_FALSE(mesh.Build({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, {0, 1, 2, 0, 2, 3}));
    // The indices are valid this time, so the quad gets past the checks above and is refused only
    // because it stands upright.
    EXPECT_TRUE(log.Contains("nothing drivable is left"));
    // After three refused builds the mesh must still answer queries, with a plain false.
    EXPECT_FALSE(mesh.built());
    std::vector<Vec3> corners;
    EXPECT_FALSE(mesh.FindPath({0, 0, 0}, {1, 0, 0}, corners));
}

TEST(NavAgent, DrivesToItsDestinationRoundTheBuildingWithinItsLimits) {
    World world;
    Surface s;
    s.Quad(-50, -50, 50, 50);
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(s.vertices, s.indices, {NavObstacle::Box({0, 10, 0}, {20, 20, 20})}));

    GameObject* go = GameObject::Create("agent");
    go->transform().SetPosition({-30, 0, 0});
    auto* agent = go->AddComponent<NavAgent>();
    std::vector<Vec3> corners;
    EXPECT_FALSE(agent->CalculatePath({30, 0, 0}, corners)) << "no mesh yet";
    // The agent is never handed a mesh; it uses whichever one is active, so the same call that
    // failed above now works.
    NavMesh::SetActive(&mesh);
    agent->speed = 6.f;
    agent->acceleration = 4.f;
    ASSERT_TRUE(agent->CalculatePath({30, 0, 0}, corners));
    EXPECT_GE(corners.size(), 3u);
    // The target is inside the building. CalculatePath only filled corners, so after this refusal
    // the agent has no path at all.
    EXPECT_FALSE(agent->SetDestination({0, 0, 0}));
    EXPECT_FALSE(agent->hasPath());

    ASSERT_TRUE(agent->SetDestination({30, 0, 0}));
    float fastest = 0.f;
    bool inside = false;
    // Capped at 1800 frames, 30 seconds of game time, so an agent that never arrives fails the
    // check below and does not loop forever. About 65 m at 6 m/s takes some 11 seconds, plus the
    // time to speed up and slow down.
    for (int i = 0; i < 60 * 30 && agent->hasPath(); ++i) {
        const Vec3 before = go->transform().position();
        world.Frame(1.f / 60.f);
        const Vec3 after = go->transform().position();
        // Metres moved in one frame times 60 gives metres per second; at the limit of 6 the agent
        // moves 0.1 m a frame.
        fastest = std::max(fastest, glm::distance(before, after) * 60.f);
        inside |= std::abs(after.x) < 10.f && std::abs(after.z) < 10.f;
    }
    EXPECT_FALSE(agent->hasPath()) << "arrived";
    const Vec3 end = go->transform().position();
    // Only x and z count towards arrival. Height is checked on its own with a looser tolerance.
    EXPECT_NEAR(glm::length(Vec2(end.x - 30.f, end.z)), 0.f, 0.1f);
    EXPECT_NEAR(end.y, 0.f, 0.3f) << "on the road, give or take a voxel";
    EXPECT_LE(fastest, 6.f + 1e-3f);
    EXPECT_FALSE(inside);
    EXPECT_EQ(agent->remainingDistance(), 0.f);
    // The active mesh is shared by the whole program, so it is reset before this local mesh goes
    // and other tests start without one.
    NavMesh::SetActive(nullptr);
}

// Nobody resets the active mesh here: it goes out of scope while still active, and Active() must
// then give null and not a dangling pointer.
TEST(NavAgent, ActiveMeshIsForgottenWhenItGoes) {
    {
        Surface s;
        s.Quad(-10, -10, 10, 10);
        NavMesh mesh;
        ASSERT_TRUE(mesh.Build(s.vertices, s.indices));
        NavMesh::SetActive(&mesh);
        EXPECT_EQ(NavMesh::Active(), &mesh);
    }
    EXPECT_EQ(NavMesh::Active(), nullptr);
}
