// One headless frame of the shipped city: traffic and police driving round
// the parked player's car, physics, triggers, the minimap, no rendering.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/content/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/save/SaveFile.h"
#include "platform/traffic/LaneFollower.h"

using namespace platform;

static void BM_CityFrame(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarmaq-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::filesystem::path dir = pattern;
    Paths::SetDataDir(dir);
    SaveFile::OpenDefault(dir / "save.db");
    Random::Seed(5);
    {
        auto world = std::make_unique<World>();
        if (!SceneManager::LoadSceneNow("GameScene")) {
            state.SkipWithError("GameScene did not load");
            return;
        }
        world->Step(600);  // traffic spawned and on its way
        for (auto _ : state) world->Frame(1.f / 60.f);
        int moving = 0;
        for (const auto& go : world->ActiveScene().objects())
            if (auto* f = go->GetComponent<LaneFollower>(); f && f->onLane() && f->speed() > 0.5f) ++moving;
        state.counters["moving_cars"] = moving;
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_CityFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

BENCHMARK_MAIN();
