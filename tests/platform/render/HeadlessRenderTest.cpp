/*
 * Runs the render components with no renderer at all, as a headless program would. A World drives
 * a small scene whose cameras and particles must work and go away cleanly, while drawing calls do
 * nothing and a screenshot fails with a logged error. Other tests cover which camera counts as
 * main and how opening a window fails when the environment names no display.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Draw2D.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Window.h"

namespace platform {
namespace {

// One of each render component under a root: sun, camera, a box, a line
// and a smoke emitter.
GameObject* BuildScene() {
    // Everything hangs under this root, so disabling or destroying it takes the whole scene along.
    GameObject* root = GameObject::Create("Scene");
    Transform* r = &root->transform();
    GameObject::Create("Sun", r)->AddComponent<Light>();
    GameObject* cam = GameObject::Create("Camera", r);
    cam->transform().SetPosition(Vec3(0.f, 3.f, 8.f));
    cam->AddComponent<Camera>();
    GameObject::Create("Box", r)->AddComponent<MeshRenderer>(Meshes::Box(), Material{});
    GameObject::Create("Line", r)->AddComponent<LineRenderer>()->SetPositions({{0.f, 0.f, 0.f}, {0.f, 0.f, -5.f}});
    GameObject::Create("Smoke", r)->AddComponent<ParticleSystem>()->rateOverTime = 18.f;
    return root;
}

TEST(HeadlessRenderTest, RenderComponentsLiveAndDieWithoutARenderer) {
    // A renderer left over from another test in the process would make the rest of this test
    // meaningless.
    ASSERT_EQ(Renderer::Current(), nullptr);
    World world;
    GameObject* root = BuildScene();
    ASSERT_NE(Camera::main(), nullptr);
    ASSERT_NE(Light::sun(), nullptr);
    world.Step(30);
    ParticleSystem* smoke = root->GetComponentInChildren<ParticleSystem>();
    ASSERT_NE(smoke, nullptr);
    EXPECT_TRUE(smoke->isPlaying());
    EXPECT_GT(smoke->particleCount(), 0u) << "particles simulate headless";
    root->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    root->SetActive(true);
    world.Step(2);
    // Destroy takes effect during a later step, so the world steps once before the camera is
    // looked up again.
    GameObject::Destroy(root);
    world.Step(1);
    EXPECT_EQ(Camera::main(), nullptr);

    // Drawing outside an overlay pass is a no-op; measuring still works.
    EXPECT_FALSE(Draw2D::active());
    Draw2D::Rect(0, 0, 10, 10, Color(1));
    Draw2D::Text("hi", Vec2(0, 0), 12.f, Color(1));
    EXPECT_GT(Draw2D::MeasureText("hi", 12.f).x, 0.f);

    // Capturing starts before the call, so the error that Save logs is the last line caught.
    LogCapture log;
    EXPECT_FALSE(Screenshot::Save("/tmp/never.png"));
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_TRUE(log.Lines().back().error);
}

TEST(HeadlessRenderTest, MainCameraIsTheChosenOneElseTheFirstEnabled) {
    World world;
    Camera* a = GameObject::Create("A")->AddComponent<Camera>();
    Camera* b = GameObject::Create("B")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), a);
    Camera::SetMain(b);
    EXPECT_EQ(Camera::main(), b);
    // Disabling the chosen camera makes main() fall back to the first enabled one, without a new
    // SetMain.
    b->SetEnabled(false);
    EXPECT_EQ(Camera::main(), a);
    // With no choice made and a disabled, b is found by the fallback alone.
    Camera::SetMain(nullptr);
    a->SetEnabled(false);
    b->SetEnabled(true);
    EXPECT_EQ(Camera::main(), b);
}

TEST(HeadlessRenderTest, WindowWithoutADisplaySaysSo) {
    const char* keys[] = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};
    std::string saved[3];
    bool had[3];
    for (int i = 0; i < 3; ++i) {
        const char* v = std::getenv(keys[i]);
        // Tells a variable that was unset from one set to an empty string, so the loop at the end
        // restores only what existed. The value is copied because unsetenv may invalidate the
        // pointer from getenv.
        had[i] = v != nullptr;
        if (v) saved[i] = v;
        unsetenv(keys[i]);
    }
    Window w;
    std::string error;
    // EXPECT and not ASSERT: a failure must still reach the loop that restores the environment for
    // later tests.
    EXPECT_FALSE(w.Open(WindowOptions{}, &error));
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
    EXPECT_FALSE(w.isOpen());
    for (int i = 0; i < 3; ++i)
        if (had[i]) setenv(keys[i], saved[i].c_str(), 1);
}

}  // namespace
}  // namespace platform
