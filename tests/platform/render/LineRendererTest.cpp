/*
 * Checks the line renderer's point list and the ribbon geometry built from it, without drawing
 * anything. Points are stored as given and turned into world positions on request. BuildRibbon
 * then takes a camera position and fills two vertices and two texture coordinates for each point.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/LineRenderer.h"

namespace platform {
namespace {

TEST(LineRendererTest, PointsCanBeSetResizedAndReadInWorldSpace) {
    World world;
    GameObject* go = GameObject::Create("Guide");
    go->transform().SetPosition(Vec3(10.f, 0.f, 0.f));
    LineRenderer* line = go->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {0, 0, -5}});
    line->SetPositionCount(3);
    EXPECT_EQ(line->positionCount(), 3u);
    EXPECT_EQ(line->GetPosition(2), Vec3(0, 0, -5)) << "new points repeat the last one";
    line->SetPosition(2, Vec3(5, 0, -5));
    line->SetPosition(9, Vec3(1, 1, 1));  // out of range: ignored
    EXPECT_EQ(line->GetPosition(2), Vec3(5, 0, -5));

    std::vector<Vec3> world_;
    line->WorldPositions(world_);
    EXPECT_EQ(world_[2], Vec3(5, 0, -5));
    // The same stored point now counts as local, so the object's x of 10 is added: 5 becomes 15.
    line->useWorldSpace = false;
    line->WorldPositions(world_);
    EXPECT_EQ(world_[2], Vec3(15, 0, -5));
}

TEST(LineRendererTest, FlatRibbonLiesOnTheGroundWithTheTextureTiledAlongIt) {
    World world;
    LineRenderer* line = GameObject::Create("Guide")->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {0, 0, -4}, {0, 0, -10}});
    line->width = 2.f;
    line->alignment = LineRenderer::Alignment::Flat;
    line->textureMode = LineRenderer::TextureMode::Tile;
    line->tileLength = 2.f;
    std::vector<Vec3> pos;
    std::vector<Vec2> uv;
    line->BuildRibbon(Vec3(0, 50, 20), pos, uv);
    // Three points give three pairs; entries 0 and 1 are the two edges at the first point, one
    // line width apart.
    ASSERT_EQ(pos.size(), 6u);
    for (const Vec3& p : pos) EXPECT_FLOAT_EQ(p.y, 0.f);
    EXPECT_NEAR(glm::distance(pos[0], pos[1]), 2.f, 1e-4f);
    // Texture v is the distance along the line over the tile length: 4 / 2 = 2 at the second point
    // and 10 / 2 = 5 at the third.
    EXPECT_FLOAT_EQ(uv[2].y, 2.f);
    EXPECT_FLOAT_EQ(uv[4].y, 5.f);

    line->alignment = LineRenderer::Alignment::View;
    line->BuildRibbon(Vec3(0, 10, -4), pos, uv);  // camera above the middle point
    EXPECT_NEAR(pos[2].y, 0.f, 1e-4f) << "facing the camera: the ribbon spreads sideways";
    EXPECT_NEAR(std::abs(pos[2].x - pos[3].x), 2.f, 1e-4f);

    line->SetPositionCount(1);
    // The vectors still hold the previous ribbon, so they have to be emptied, not just left alone.
    line->BuildRibbon(Vec3(0), pos, uv);
    EXPECT_TRUE(pos.empty()) << "one point draws nothing";
}

}  // namespace
}  // namespace platform
