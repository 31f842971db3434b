/*
 * Draws small scenes off-screen and checks them two ways: the colour of single pixels, and the
 * renderer's counts of batches, instances and draw calls. The fixture opens a context, puts a
 * camera at z = 10 looking down -z and clears to black, so black means that nothing was drawn
 * there. Render() stores the picture and its size, and At() looks a world point up in that stored
 * picture, so a change to the scene shows only after another Render(). Tests of static batching
 * first step the world until the renderer counts the objects as still.
 */
#include <gtest/gtest.h>

#include "platform/core/Screen.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Texture.h"
#include "RenderFixture.h"

namespace platform {
namespace {

using test::Near;
using test::PixelAt;

// Each case renders with the desktop core context and with GL ES 3.0.
class GlRender : public ::testing::TestWithParam<bool> {
protected:
    // RenderSettings are global, so they are copied before the first change and put back in
    // TearDown, which gtest runs even when an ASSERT here fails. Fog is off because it would tint
    // the colours the tests compare.
    void SetUp() override {
        saved_ = RenderSettings::Current();
        RenderSettings::Current().fog = false;
        ASSERT_TRUE(r_.Open(GetParam())) << r_.error;
        // Catches a window that opened with the other kind of context, which would make both runs
        // test the same thing.
        ASSERT_EQ(r_.window.isGles(), GetParam());
        GameObject* camGo = GameObject::Create("Camera");
        camGo->transform().SetPosition(Vec3(0.f, 0.f, 10.f));
        cam_ = camGo->AddComponent<Camera>();
        cam_->clearMode = Camera::ClearMode::SolidColor;
        cam_->backgroundColor = Color(0.f, 0.f, 0.f, 1.f);
    }
    void TearDown() override { RenderSettings::Current() = saved_; }

    // An emissive unit cube scaled by size, so a pixel on it has exactly the colour c. A test that
    // needs lighting must switch emissive off again.
    MeshRenderer* Box(const Vec3& pos, const Color& c, float size = 1.f) {
        GameObject* go = GameObject::Create("Box");
        go->transform().SetPosition(pos);
        go->transform().SetLocalScale(Vec3(size));
        Material m;
        m.color = c;
        m.emissive = true;  // exact colours, no shading
        return go->AddComponent<MeshRenderer>(Meshes::Box(), m);
    }
    // Projects the point with the camera as it is now, but reads the picture of the last Render(),
    // so the camera must not move between the two. What comes back is the nearest surface on that
    // line of sight: the centre of a box gives the colour of its front face.
    Color At(const Vec3& world) {
        const Vec3 s = cam_->WorldToScreenPoint(world);
        return PixelAt(frame_, w_, h_, int(s.x), int(s.y));
    }
    // Frame() fills in w_ and h_, which are 0 until the first call, so At() has nothing to read
    // before this.
    void Render() { frame_ = r_.Frame(w_, h_); }

    test::OffscreenRender r_;
    Camera* cam_ = nullptr;
    RenderSettings saved_;
    std::vector<uint8_t> frame_;
    int w_ = 0, h_ = 0;
};

TEST_P(GlRender, InstancedBoxesKeepTheirColoursThroughStaticBatchingMovesAndRemovals) {
    const Color colours[5] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}};
    MeshRenderer* boxes[5];
    // Centres at x = -4, -2, 0, 2 and 4 with boxes one unit wide, so black gaps separate them and
    // a wrong instance shows as a wrong colour.
    for (int i = 0; i < 5; ++i) boxes[i] = Box(Vec3(-4.f + 2.f * float(i), 0.f, 0.f), colours[i]);
    // Captures boxes by reference and skips null and inactive entries, so the same check serves
    // after boxes are disabled or destroyed.
    const auto expectAll = [&](const char* when) {
        for (int i = 0; i < 5; ++i) {
            if (boxes[i] && boxes[i]->isActiveAndEnabled()) {
                EXPECT_TRUE(Near(At(boxes[i]->transform().position()), colours[i])) << when << ": box " << i;
            }
        }
    };

    Render();
    expectAll("first frame");
    EXPECT_EQ(r_.renderer->stats().instances, 5);

    // Still for long enough: the boxes move into one static instanced batch.
    r_.world->Step(Renderer::kStillFramesForStatic + 2);
    Render();
    expectAll("static");
    // Five colours in one batch: the colour has to travel with the instance, not with the draw
    // call.
    EXPECT_EQ(r_.renderer->stats().batches, 1);
    EXPECT_EQ(r_.renderer->stats().staticRebuilds, 0) << "a still cell is not rebuilt";

    // A moved box leaves its old spot and shows at the new one.
    const Vec3 old = boxes[2]->transform().position();
    // The move of 2.5 is more than the box's height of 1, so the old centre must turn black.
    boxes[2]->transform().SetPosition(old + Vec3(0.f, 2.5f, 0.f));
    Render();
    EXPECT_TRUE(Near(At(old), Color(0, 0, 0, 1))) << "moved box still drawn at its old place";
    EXPECT_TRUE(Near(At(boxes[2]->transform().position()), colours[2]));
    expectAll("after move");

    // Removing one from the middle of a static batch keeps the others right.
    r_.world->Step(Renderer::kStillFramesForStatic + 2);
    boxes[1]->gameObject().SetActive(false);
    Render();
    EXPECT_TRUE(Near(At(boxes[1]->transform().position()), Color(0, 0, 0, 1)));
    expectAll("after removal");
    // The second kind of removal: the object is destroyed at once instead of disabled. Its
    // component goes with it, so the pointer is cleared before expectAll could follow it.
    GameObject::DestroyImmediate(&boxes[0]->gameObject());
    boxes[0] = nullptr;
    Render();
    // Starts at 2 because box 0 is destroyed and box 1 is still inactive.
    for (int i = 2; i < 5; ++i)
        EXPECT_TRUE(Near(At(boxes[i]->transform().position()), colours[i])) << "after destroy: box " << i;

    // A colour change on a static renderer shows on the next frame.
    r_.world->Step(Renderer::kStillFramesForStatic + 2);
    boxes[4]->SetColor(Color(1, 0, 1, 1));
    Render();
    // expectAll would be wrong here, as colours[4] still holds the old colour.
    EXPECT_TRUE(Near(At(boxes[4]->transform().position()), Color(1, 0, 1, 1)));
}

TEST_P(GlRender, SunLightsFacesAndTheSkyRunsFromHorizonToZenith) {
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetRotation(LookRotation(Vec3(0.f, 0.f, 1.f)));  // shining at the boxes' backs
    sun->AddComponent<Light>();
    MeshRenderer* box = Box(Vec3(0.f), Color(0.8f, 0.8f, 0.8f, 1.f), 2.f);
    // Box() makes its material emissive, which ignores light, so without this line both
    // measurements would be equal.
    box->material().emissive = false;
    Render();
    // The box is 2 units wide, so its front face lies at z = 1. This is its brightness with the
    // sun behind it.
    const float unlitFront = At(Vec3(0.f, 0.f, 1.f)).x;
    sun->transform().SetRotation(LookRotation(Vec3(0.f, 0.f, -1.f)));  // now at the front face
    Render();
    const float litFront = At(Vec3(0.f, 0.f, 1.f)).x;
    EXPECT_GT(litFront, unlitFront + 0.3f);

    cam_->clearMode = Camera::ClearMode::Sky;
    cam_->transform().SetRotation(QuatFromEuler(Vec3(30.f, 0.f, 0.f)));  // look up a little
    // The box stands in the middle column, which is the column sampled below.
    box->gameObject().SetActive(false);
    Render();
    const RenderSettings& rs = RenderSettings::Current();
    // Row 0 is the bottom of the picture, so h_ - 1 is the top row.
    const Color top = PixelAt(frame_, w_, h_, w_ / 2, h_ - 1);
    const Color low = PixelAt(frame_, w_, h_, w_ / 2, 0);
    // The view covers only part of the gradient, so neither row need match a sky colour exactly.
    // The test asks only that the top row is nearer to skyTop and the bottom row nearer to
    // skyHorizon.
    EXPECT_LT(glm::distance(Vec3(top), Vec3(rs.skyTop)), glm::distance(Vec3(low), Vec3(rs.skyTop)));
    EXPECT_LT(glm::distance(Vec3(low), Vec3(rs.skyHorizon)), glm::distance(Vec3(top), Vec3(rs.skyHorizon)));
}

TEST_P(GlRender, BlobShadowDarkensTheGroundUnderAFlaggedObject) {
    cam_->transform().SetPosition(Vec3(0.f, 12.f, 0.f));
    cam_->transform().SetRotation(QuatFromEuler(Vec3(-90.f, 0.f, 0.f)));  // straight down
    GameObject* ground = GameObject::Create("Ground");
    ground->transform().SetLocalScale(Vec3(40.f, 1.f, 40.f));
    Material gm;
    gm.color = Color(0.9f, 0.9f, 0.9f, 1.f);
    gm.emissive = true;
    ground->AddComponent<MeshRenderer>(Meshes::Plane(), gm);
    // The box spans y = 0.1 to 1.1 and x = -0.5 to 0.5. Seen from y = 12, its top edge covers the
    // ground out to 0.5 * 12 / 10.9 = 0.55, so the sample at x = 1 sees ground and not the box.
    MeshRenderer* caster = Box(Vec3(0.f, 0.6f, 0.f), Color(1, 0, 0, 1), 1.f);
    caster->castBlobShadow = true;
    caster->blobShadowScale = 3.f;
    Render();
    const Color nearBox = At(Vec3(1.0f, 0.f, 0.f));
    const Color farAway = At(Vec3(5.f, 0.f, 3.f));
    EXPECT_TRUE(Near(farAway, gm.color));
    EXPECT_LT(nearBox.x, farAway.x - 0.1f);

    caster->castBlobShadow = false;
    // The same point without the flag has the plain ground colour, which shows that the box itself
    // did not darken it.
    Render();
    EXPECT_TRUE(Near(At(Vec3(1.0f, 0.f, 0.f)), gm.color));
}

TEST_P(GlRender, LinesAndParticlesAreDrawn) {
    GameObject* lineGo = GameObject::Create("Line");
    LineRenderer* line = lineGo->AddComponent<LineRenderer>();
    line->SetPositions({{-5.f, 1.5f, 0.f}, {5.f, 1.5f, 0.f}});
    // The line covers y = 1.2 to 1.8, and the particle below about -2.1 to -0.9. The last check
    // samples y = 0, between the two.
    line->width = 0.6f;
    line->color = Color(1, 0, 0, 1);
    line->material.transparent = false;

    GameObject* psGo = GameObject::Create("Sparks");
    psGo->transform().SetPosition(Vec3(0.f, -1.5f, 0.f));
    ParticleSystem* ps = psGo->AddComponent<ParticleSystem>();
    // Stops and clears the system, so the single particle from Emit(1) is the only one. With speed
    // 0 it stays at the emitter, and equal start and end colours keep its age from changing the
    // result.
    ps->Stop(true);
    ps->startSpeed = MinMax(0.f);
    ps->startSize = MinMax(1.2f);
    ps->startColor = ps->endColor = Color(0, 1, 0, 1);
    ps->material.texture = Textures::White();
    ps->Emit(1);
    Render();
    EXPECT_TRUE(Near(At(Vec3(0.f, 1.5f, 0.f)), Color(1, 0, 0, 1)));
    EXPECT_TRUE(Near(At(Vec3(0.f, -1.5f, 0.f)), Color(0, 1, 0, 1)));
    EXPECT_TRUE(Near(At(Vec3(0.f, 0.f, 0.f)), Color(0, 0, 0, 1)));
}

TEST_P(GlRender, TextureOffsetScrollsEachRendererWithoutSplittingTheBatch) {
    const std::vector<uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255};  // red | green
    // Repeat wrapping matters: the offset pushes part of the second quad past the edge of the
    // texture.
    auto tex = std::make_shared<Texture>(2, 1, px.data(), Texture::Wrap::Repeat, false);
    MeshRenderer* quads[2];
    for (int i = 0; i < 2; ++i) {
        GameObject* go = GameObject::Create("Quad");
        go->transform().SetPosition(Vec3(-2.f + 4.f * float(i), 0.f, 0.f));
        go->transform().SetLocalScale(Vec3(3.f));
        go->transform().SetLocalEulerAngles(Vec3(90.f, 0.f, 0.f));  // facing the camera
        Material m;
        m.texture = tex;
        m.emissive = true;
        quads[i] = go->AddComponent<MeshRenderer>(Meshes::Plane(), m);
    }
    // Half of a two-texel texture is one texel, so red and green change places on this quad only.
    quads[1]->material().textureOffset = Vec2(0.5f, 0.f);
    Render();
    // Two different offsets still share a batch, so the offset must be kept per instance like the
    // colour.
    EXPECT_EQ(r_.renderer->stats().batches, 1);
    // The samples lie 0.7 to the left and right of each centre, one in each half of the texture.
    // The first quad reads red then green, the shifted one green then red.
    EXPECT_TRUE(Near(At(Vec3(-2.7f, 0.f, 0.f)), Color(1, 0, 0, 1)));
    EXPECT_TRUE(Near(At(Vec3(-1.3f, 0.f, 0.f)), Color(0, 1, 0, 1)));
    EXPECT_TRUE(Near(At(Vec3(1.3f, 0.f, 0.f)), Color(0, 1, 0, 1))) << "scrolled by half a tile";
    EXPECT_TRUE(Near(At(Vec3(2.7f, 0.f, 0.f)), Color(1, 0, 0, 1)));
}

TEST_P(GlRender, MovingBodiesAreDrawnAtTheInterpolatedPose) {
    MeshRenderer* box = Box(Vec3(-3.f, 0.f, 0.f), Color(1, 1, 1, 1));
    GameObject* body = &box->gameObject();
    // Returning false leaves an object at its own transform; returning true draws it at p and q.
    // The transform stays at x = -3, so the two checks tell the drawn pose from the stored one.
    r_.renderer->SetPoseInterpolator([body](const GameObject& go, float, Vec3& p, Quat& q) {
        if (&go != body) return false;
        p = Vec3(3.f, 0.f, 0.f);
        q = Quat(1.f, 0.f, 0.f, 0.f);
        return true;
    });
    Render();
    EXPECT_TRUE(Near(At(Vec3(3.f, 0.f, 0.f)), Color(1, 1, 1, 1)));
    EXPECT_TRUE(Near(At(Vec3(-3.f, 0.f, 0.f)), Color(0, 0, 0, 1)));
}

TEST_P(GlRender, ChildrenFollowTheirBodyAndEachObjectIsAskedOnceAFrame) {
    GameObject* car = GameObject::Create("Car");
    car->transform().SetPosition(Vec3(-3.f, 0.f, 0.f));
    MeshRenderer* parts[6];
    for (int i = 0; i < 6; ++i) {
        parts[i] = Box(Vec3(0.f), Color(1, 1, 1, 1), 0.4f);
        parts[i]->transform().SetParent(&car->transform(), false);
        // The parts sit at y = -1, -0.6, -0.2, 0.2, 0.6 and 1, so the samples at y = 0.2 hit the
        // centre of the fourth.
        parts[i]->transform().SetLocalPosition(Vec3(0.f, -1.f + 0.4f * float(i), 0.f));
        parts[i]->castBlobShadow = i == 0;
    }
    int asked = 0, askedCar = 0;
    r_.renderer->SetPoseInterpolator([&](const GameObject& go, float, Vec3& p, Quat& q) {
        ++asked;
        // Only the car has a pose of its own. The parts answer false and must still be drawn at x
        // = 3, through their parent.
        if (&go != car) return false;
        ++askedCar;
        p = Vec3(3.f, 0.f, 0.f);
        q = Quat(1.f, 0.f, 0.f, 0.f);
        return true;
    });
    Render();
    EXPECT_TRUE(Near(At(Vec3(3.f, 0.2f, 0.f)), Color(1, 1, 1, 1))) << "parts are drawn where the body is drawn";
    EXPECT_TRUE(Near(At(Vec3(-3.f, 0.2f, 0.f)), Color(0, 0, 0, 1)));
    EXPECT_EQ(askedCar, 1) << "six parts and a shadow, one question about their body";
    // 6 parts + 1 car = 7. Asking for the car again for each part or for the shadow would raise
    // the count.
    EXPECT_EQ(asked, 7) << "each part once, and the body";

    // Standing still on its body, nothing of the car joins a static cell:
    // stopping and starting rebuilds none.
    r_.world->Step(Renderer::kStillFramesForStatic + 5);
    car->transform().Translate(Vec3(0.f, 0.f, -0.5f));
    Render();
    EXPECT_EQ(r_.renderer->stats().staticRebuilds, 0);
    EXPECT_EQ(r_.renderer->stats().instances, 6);
}

TEST_P(GlRender, StillSceneryAcrossCellsIsOneDrawCulledByCell) {
    cam_->clearMode = Camera::ClearMode::Sky;
    cam_->farClip = 2000.f;
    // A row of boxes 100 m apart, far more than a cell, ahead of the camera
    // and behind it.
    for (int i = -5; i <= 5; ++i) Box(Vec3(0.f, -1.5f, -100.f * float(i) - 20.f), Color(1, 0, 0, 1));
    MeshRenderer* nearBox = Box(Vec3(-2.5f, 0.f, 0.f), Color(0, 1, 0, 1));  // beside the row, hiding none of it
    r_.world->Step(Renderer::kStillFramesForStatic + 2);
    Render();
    EXPECT_EQ(r_.renderer->stats().batches, 1) << "one instanced draw for every still box";
    // Six boxes of the row ahead of the camera, plus nearBox.
    EXPECT_EQ(r_.renderer->stats().instances, 7) << "the cells behind the camera are not drawn";
    EXPECT_EQ(r_.renderer->stats().drawCalls, 2) << "the boxes, then the sky";
    // The sky goes behind what is drawn, and fills the rest.
    EXPECT_TRUE(Near(At(nearBox->transform().position()), Color(0, 1, 0, 1)));
    EXPECT_FALSE(Near(PixelAt(frame_, w_, h_, w_ / 2, h_ - 1), cam_->backgroundColor)) << "no sky";
}

TEST_P(GlRender, WhatAWallHidesIsNotDrawnAndWhatPeepsOverItIs) {
    MeshRenderer* wall = Box(Vec3(0.f, 0.f, 0.f), Color(0, 0, 1, 1));
    // Replaces the scale set by Box(): the wall now spans y = -2 to 2, with its front face at z =
    // 0.5.
    wall->transform().SetLocalScale(Vec3(30.f, 4.f, 1.f));
    for (int i = 0; i < 5; ++i) Box(Vec3(-4.f + 2.f * float(i), 0.f, -6.f), Color(1, 0, 0, 1));  // behind it
    MeshRenderer* tall = Box(Vec3(0.f, 0.f, -6.f), Color(1, 1, 0, 1));
    tall->transform().SetLocalScale(Vec3(1.f, 12.f, 1.f));  // its top shows over the wall
    r_.world->Step(Renderer::kStillFramesForStatic + 2);
    Render();
    // The five small boxes reach only y = 0.5, well below the wall's edge as seen from the camera.
    // The middle one also stands inside the tall box, but the wall hides it anyway.
    EXPECT_EQ(r_.renderer->stats().occluded, 5);
    EXPECT_EQ(r_.renderer->stats().instances, 2);
    // The line from the camera to this point passes the wall's front at about y = 5 * 9.5 / 16 =
    // 3, over its top at 2.
    EXPECT_TRUE(Near(At(Vec3(0.f, 5.f, -6.f)), Color(1, 1, 0, 1)));
    EXPECT_TRUE(Near(At(Vec3(-4.f, 0.f, 0.5f)), Color(0, 0, 1, 1)));
}

// gtest puts this suffix after the test name, so it must be unique and hold only letters, digits
// and underscores.
std::string ContextName(const ::testing::TestParamInfo<bool>& p) { return p.param ? "Es30" : "Core33"; }
INSTANTIATE_TEST_SUITE_P(CoreAndEs, GlRender, ::testing::Values(false, true), ContextName);

}  // namespace
}  // namespace platform
