#pragma once
// One off-screen window and renderer (1280x720, no vsync) for a whole
// benchmark program, and the city drawn by it as the app wires it.
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/content/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/DrivingControls.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/UISystem.h"

struct OffscreenGl {
    platform::Window window;
    std::unique_ptr<platform::Renderer> renderer;
    std::string error;

    OffscreenGl() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        platform::WindowOptions o;
        o.offscreen = true;
        o.width = 1280;
        o.height = 720;
        o.vsync = false;
        if (window.Open(o, &error)) renderer = platform::Renderer::Create(window, &error);
        if (renderer) renderer->autoPresent = false;
    }
    ~OffscreenGl() {
        renderer.reset();
        window.Close();
    }

    static OffscreenGl& Get() {
        static OffscreenGl gl;
        return gl;
    }
};

// For as long as it lives, `world` is drawn by `renderer` with the app's
// hooks (bodies between physics steps, shadows on what a ray finds below)
// and has the services the app makes before its first scene.
class DrawnWorld {
public:
    DrawnWorld(platform::World& world, platform::Renderer& renderer) : world_(world), renderer_(renderer) {
        using namespace platform;
        world.AddSystem(&renderer);
        renderer.SetPoseInterpolator([](const GameObject& go, float alpha, Vec3& p, Quat& q) {
            PhysicsWorld* physics = PhysicsWorld::TryGet();
            return physics && physics->InterpolatedPose(go, alpha, p, q);
        });
        renderer.SetGroundQuery([](const Vec3& from, float maxDistance, Vec3& point, Vec3& normal) {
            RaycastHit hit;
            if (!PhysicsWorld::Get().Raycast(from, Vec3(0, -1, 0), maxDistance, hit)) return false;
            point = hit.point;
            normal = hit.normal;
            return true;
        });
        Input::Get();
        DrivingControls::Get();
        UISystem::Get();
        PhysicsWorld::Get();
    }
    ~DrawnWorld() {
        renderer_.SetPoseInterpolator(nullptr);
        renderer_.SetGroundQuery(nullptr);
        world_.RemoveSystem(&renderer_);
    }
    DrawnWorld(const DrawnWorld&) = delete;
    DrawnWorld& operator=(const DrawnWorld&) = delete;

    static bool LoadCity() { return platform::SceneManager::LoadSceneNow("GameScene"); }

private:
    platform::World& world_;
    platform::Renderer& renderer_;
};
