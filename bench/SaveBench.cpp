// Cost of one saved-progress write and one read, as the money counter does them,
// and the longest single write: a write runs inside a frame, so its worst case
// matters more than its mean (flushes to the disk happen on the save's own thread).
// The write is also run interleaved, write for write, with the same upsert on
// SQLite directly (same table and pragmas, no checkpoints on the writer's
// clock either), and the ratio printed.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "AgainstRaw.h"
#include "BenchTempDir.h"
#include "RawSqlite.h"
#include "platform/save/SaveFile.h"

namespace {

struct TempSave {
    BenchTempDir dir;
    std::unique_ptr<platform::SaveFile> save;

    TempSave() {
        save = std::make_unique<platform::SaveFile>(dir.dir / "save.db");
        // A save of realistic size: a few hundred keys across the catalogue.
        for (int i = 0; i < 300; ++i) save->SetInt("vehicle_stage_" + std::to_string(i), i);
    }
};

// Times each write on its own, for the slowest one.
template <class Write>
void TimeWrites(benchmark::State& state, Write write) {
    double longest = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        write();
        longest = std::max(longest, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["longest_us"] = longest;
}

void BM_SaveWriteInt(benchmark::State& state) {
    TempSave temp;
    int money = 0;
    TimeWrites(state, [&] { benchmark::DoNotOptimize(temp.save->SetInt("user_money_", ++money)); });
}
BENCHMARK(BM_SaveWriteInt);

// The dents of a car: a list of records, rewritten whole.
void BM_SaveWriteDents(benchmark::State& state) {
    TempSave temp;
    int i = 0;
    TimeWrites(state, [&] {
        benchmark::DoNotOptimize(temp.save->SetJson("deform_id_" + std::to_string(++i % 8), nlohmann::json::array_t(20, i)));
    });
}
BENCHMARK(BM_SaveWriteDents);

// Another program holds the write lock: the write is kept for later, at once.
void BM_SaveWriteWhileLocked(benchmark::State& state) {
    TempSave temp;
    sqlite3* other = nullptr;
    sqlite3_open(temp.save->Path().c_str(), &other);
    sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    int money = 0;
    TimeWrites(state, [&] { benchmark::DoNotOptimize(temp.save->SetInt("user_money_", ++money)); });
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}
BENCHMARK(BM_SaveWriteWhileLocked);

AgainstRaw result;

void BM_SaveWriteIntAgainstRawUpsert(benchmark::State& state) {
    TempSave temp;
    bench::RawSqlite direct(temp.dir.dir / "raw.db");
    if (!direct.ok()) return state.SkipWithError("raw SQLite did not open");
    for (int i = 0; i < 300; ++i) direct.SetInt("vehicle_stage_" + std::to_string(i), i);
    const std::string key = "user_money_";
    result = AgainstRaw::Run(
        state, "save_us", [&](int money) { benchmark::DoNotOptimize(temp.save->SetInt(key, money)); },
        [&](int money) { benchmark::DoNotOptimize(direct.SetInt(key, money)); });
}
BENCHMARK(BM_SaveWriteIntAgainstRawUpsert)->Iterations(20000)->Unit(benchmark::kMicrosecond);

void BM_SaveReadInt(benchmark::State& state) {
    TempSave temp;
    temp.save->SetInt("user_money_", 1234);
    for (auto _ : state) benchmark::DoNotOptimize(temp.save->GetInt("user_money_", 0));
}
BENCHMARK(BM_SaveReadInt);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (result.raw > 0)
        std::printf("save write / raw SQLite upsert: %.2f (%.2f us vs %.2f us)\n", result.ratio, result.ours * 1e6,
                    result.raw * 1e6);
    benchmark::Shutdown();
    return 0;
}
