// One money write (stored, committed and announced on the bus to two
// listeners) as the garage and the HUD do it, interleaved write for write
// with the same upsert on SQLite directly (same table and pragmas); and one
// read.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "AgainstRaw.h"
#include "BenchDataDir.h"
#include "RawSqlite.h"

#include "game/progress/GameConstants.h"
#include "game/progress/UserProgress.h"
#include "platform/bus/Bus.h"
#include "platform/core/World.h"

namespace {

struct TempProgress {
    BenchDataDir data;
    platform::World world;  // its bus carries the announcements
    platform::Connections listeners;

    TempProgress() {
        // A save of realistic size: the keys of eight cars and their cosmetics.
        for (int car = 1; car <= 8; ++car) {
            game::UserProgress::SetVehicleUnlocked(car, true);
            game::UserProgress::SetVehicleStage(car, car);
            game::UserProgress::SetHP(car, 80);
            for (int item = 1; item <= 4; ++item) {
                game::UserProgress::SetRimUnlocked(car, item, true);
                game::UserProgress::SetPaintUnlocked(car, item, true);
            }
        }
        // Two listeners, as in the driving scene (HUD money label, money panel).
        for (int i = 0; i < 2; ++i)
            listeners.Add(platform::Bus::Listen(game::GameConstants::MONEY_CHANGED_EVENT,
                                                [](int money) { benchmark::DoNotOptimize(money); }));
    }
};

AgainstRaw result;

void BM_MoneyWriteAgainstRawUpsert(benchmark::State& state) {
    TempProgress temp;
    bench::RawSqlite direct(temp.data.dir / "raw.db");
    if (!direct.ok()) return state.SkipWithError("raw SQLite did not open");
    for (int i = 0; i < 80; ++i) direct.SetInt("vehicle_key_" + std::to_string(i), i);  // as many keys as the save
    const std::string key = "user_money_";
    result = AgainstRaw::Run(
        state, "progress_us", [](int money) { game::UserProgress::SetMoney(money); },
        [&](int money) { benchmark::DoNotOptimize(direct.SetInt(key, money)); });
}
BENCHMARK(BM_MoneyWriteAgainstRawUpsert)->Iterations(20000)->Unit(benchmark::kMicrosecond);

void BM_MoneyRead(benchmark::State& state) {
    TempProgress temp;
    game::UserProgress::SetMoney(1234);
    for (auto _ : state) benchmark::DoNotOptimize(game::UserProgress::Money());
}
BENCHMARK(BM_MoneyRead)->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (result.raw > 0)
        std::printf("money write / raw SQLite upsert: %.2f (%.2f us vs %.2f us)\n", result.ratio, result.ours * 1e6,
                    result.raw * 1e6);
    benchmark::Shutdown();
    return 0;
}
