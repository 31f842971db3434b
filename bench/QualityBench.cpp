// The shipped city drawn at each quality level of the settings screen, in
// one off-screen context (Mesa here, 1280x720): the whole game frame
// (traffic, physics, poses, shadows, sky, the HUD) with the level's render
// scale, draw distance, particle and traffic density applied as the game
// applies them. The LOW / HIGH ratio of frame times is what a weak phone
// gains from choosing LOW.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "BenchDataDir.h"
#include "OffscreenGl.h"
#include "game/ui/settings/GraphicsQuality.h"
#include "game/ui/settings/StoredSettings.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/render/GL.h"
#include "platform/render/RenderQuality.h"
#include "platform/save/SettingsStore.h"
#include "platform/traffic/LaneFollower.h"

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;

struct Result {
    double frameMs = 0;
    int instances = 0;
    int cars = 0;
};
std::map<int, Result> results;

void BM_CityAtQuality(benchmark::State& state) {
    const auto level = static_cast<game::QualityType>(state.range(0));
    OffscreenGl& gl = OffscreenGl::Get();
    if (!gl.renderer) return state.SkipWithError(gl.error.c_str());
    const BenchDataDir data;
    if (!data) return state.SkipWithError("no temporary folder");
    Random::Seed(3);
    {
        World world;
        const DrawnWorld drawn(world, *gl.renderer);
        // Stored, so the settings screen that the city brings applies it as it opens.
        SettingsStore::OpenDefault(data.dir / "settings.db");
        game::StoredSettings::SetQuality(level);
        if (!DrawnWorld::LoadCity()) return state.SkipWithError("GameScene did not load");
        world.Step(900);  // traffic spawned and on its way, every buffer at its size
        for (int i = 0; i < 60; ++i) world.Frame(1.f / 60.f);
        double seconds = 0;
        for (auto _ : state) {
            const auto t0 = Clock::now();
            world.Frame(1.f / 60.f);
            gl::f.Finish();
            seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        }
        Result& r = results[int(level)];
        r.frameMs = seconds / double(state.iterations()) * 1e3;
        r.instances = gl.renderer->stats().instances;
        for (const auto& go : world.ActiveScene().objects())
            if (auto* f = go->GetComponent<LaneFollower>(); f && go->activeInHierarchy() && f->onLane()) ++r.cars;
        state.counters["frame_ms"] = r.frameMs;
        state.counters["instances"] = r.instances;
        state.counters["cars"] = r.cars;
    }
    RenderQuality::Current() = {};
    SettingsStore::OpenDefault(data.dir / "closed-settings.db");
}
BENCHMARK(BM_CityAtQuality)->ArgName("quality")->Arg(0)->Arg(1)->Arg(2)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\nQualityBench, city frame at 1280x720:\n");
    for (const auto& [level, r] : results)
        std::printf("  %-6s %6.2f ms a frame, %5d instances, %3d cars on the lanes\n",
                    std::string(game::QualityTypeName(static_cast<game::QualityType>(level))).c_str(), r.frameMs,
                    r.instances, r.cars);
    if (results.count(0) && results.count(2))
        std::printf("  frame time LOW / HIGH: %.2f\n", results[0].frameMs / results[2].frameMs);
    benchmark::Shutdown();
    return 0;
}
