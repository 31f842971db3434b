// One frame of the driving HUD on a 2400 x 1080 screen, laid out and drawn
// (headless: the draw lists are built, nothing reaches a GPU), with the
// player's car driving under it, the speedometer following it and the money
// counting up again every half second. Argument 0 is the same frame without
// the HUD, so the difference is what the HUD costs.
#include <benchmark/benchmark.h>

#include "BenchDataDir.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "game/progress/UserProgress.h"
#include "platform/content/Content.h"
#include "platform/core/Paths.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/save/SaveFile.h"
#include "platform/ui/UISystem.h"
#include "platform/vehicle/VehicleManager.h"

using namespace platform;

static void BM_HudFrame(benchmark::State& state) {
    const BenchDataDir data;
    if (!data) {
        state.SkipWithError("no temporary folder");
        return;
    }
    Screen::Set(2400, 1080);
    {
        auto world = std::make_unique<World>();
        PhysicsWorld::Get();
        Content::Instantiate("cars/TestGround");
        VehicleManager::Get().SetPlayerInput([] { return VehicleInput{0.6f, 0.f, 0.2f, false, false}; });
        VehicleManager::Get().Spawn("cars/Car01", {0.f, 0.6f, 0.f}, Quat(1.f, 0.f, 0.f, 0.f),
                                    VehicleManager::SpawnMode::Player);
        if (state.range(0) == 1 && !Content::Instantiate("ui/Hud")) {
            state.SkipWithError("the HUD did not build");
            return;
        }
        for (int i = 0; i < 120; ++i) {
            world->Frame(1.f / 60.f);
            UISystem::Draw();
        }
        int frame = 0;
        for (auto _ : state) {
            if (++frame % 30 == 0) game::UserProgress::SetMoney(frame * 7);
            world->Frame(1.f / 60.f);
            UISystem::Draw();
        }
    }
    Screen::Set(1280, 720);
}
BENCHMARK(BM_HudFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(3000);

BENCHMARK_MAIN();
