// Cost of one saved-progress write and one read, as the money counter does them.
#include <benchmark/benchmark.h>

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

void BM_SaveWriteInt(benchmark::State& state) {
    TempSave temp;
    int money = 0;
    for (auto _ : state) benchmark::DoNotOptimize(temp.save->SetInt("user_money_", ++money));
}
BENCHMARK(BM_SaveWriteInt);

void BM_SaveReadInt(benchmark::State& state) {
    TempSave temp;
    temp.save->SetInt("user_money_", 1234);
    for (auto _ : state) benchmark::DoNotOptimize(temp.save->GetInt("user_money_", 0));
}
BENCHMARK(BM_SaveReadInt);

}  // namespace

BENCHMARK_MAIN();
