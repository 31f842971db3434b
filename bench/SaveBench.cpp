// Cost of one saved-progress write and one read, as the money counter does them,
// and the longest single write: a write runs inside a frame, so its worst case
// matters more than its mean (flushes to the disk happen on the save's own thread).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/save/SaveFile.h"

namespace {

struct TempSave {
    std::filesystem::path dir;
    std::unique_ptr<platform::SaveFile> save;

    TempSave() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarmaq-bench-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        save = std::make_unique<platform::SaveFile>(dir / "save.db");
        // A save of realistic size: a few hundred keys across the catalogue.
        for (int i = 0; i < 300; ++i) save->SetInt("vehicle_stage_" + std::to_string(i), i);
    }
    ~TempSave() {
        save.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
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

void BM_SaveReadInt(benchmark::State& state) {
    TempSave temp;
    temp.save->SetInt("user_money_", 1234);
    for (auto _ : state) benchmark::DoNotOptimize(temp.save->GetInt("user_money_", 0));
}
BENCHMARK(BM_SaveReadInt);

}  // namespace

BENCHMARK_MAIN();
