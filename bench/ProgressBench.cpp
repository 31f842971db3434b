// One money write (stored, committed and announced on the bus) and one read,
// as the garage and the HUD do them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/progress/GameConstants.h"
#include "game/progress/UserProgress.h"
#include "platform/bus/Bus.h"
#include "platform/core/World.h"
#include "platform/save/SaveFile.h"

namespace {

struct TempProgress {
    std::filesystem::path dir;
    platform::World world;  // its bus carries the announcements
    platform::Connections listeners;

    TempProgress() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarmaq-bench-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        platform::SaveFile::OpenDefault(dir / "save.db");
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
    ~TempProgress() {
        platform::SaveFile::OpenDefault(dir / "closed.db");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void BM_MoneyWrite(benchmark::State& state) {
    TempProgress temp;
    int money = 0;
    for (auto _ : state) game::UserProgress::SetMoney(++money);
}
BENCHMARK(BM_MoneyWrite)->Unit(benchmark::kMicrosecond);

void BM_MoneyRead(benchmark::State& state) {
    TempProgress temp;
    game::UserProgress::SetMoney(1234);
    for (auto _ : state) benchmark::DoNotOptimize(game::UserProgress::Money());
}
BENCHMARK(BM_MoneyRead)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
