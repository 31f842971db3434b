#pragma once
// Each case starts from default settings, a world of its own (so fresh
// stand-ins) and no files left by an earlier case.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/core/Paths.h"
#include "platform/core/World.h"
#include "platform/sdk/Services.h"

namespace sdktest {

inline void RemoveServiceFiles() {
    namespace fs = std::filesystem;
    std::error_code ec;
    // With the error code a missing data folder gives an empty loop and not an exception.
    for (const auto& entry : fs::directory_iterator(platform::Paths::DataDir(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("native_prefs") || name.ends_with(".jsonl") || name == "services.json")
            fs::remove(entry.path(), ec);
    }
}

class SdkFixture : public ::testing::Test {
protected:
    void SetUp() override {
        world_.reset();  // cases that start again call SetUp() once more
        RemoveServiceFiles();
        platform::ServiceSettings::Current() = platform::ServiceSettings{};
        settings().loadDelay = 0.1;
        settings().appOpenLoadDelay = 0.1;
        world_ = std::make_unique<platform::World>();
    }
    void TearDown() override { world_.reset(); }

    // The next run of the app: a new world with fresh stand-ins; files stay.
    void Restart() {
        world_.reset();
        world_ = std::make_unique<platform::World>();
    }

    static platform::ServiceSettings& settings() { return platform::ServiceSettings::Current(); }
    static platform::Services& services() { return platform::Services::Get(); }
    // Real seconds pass in frames of 1/60 s.
    static void Run(double seconds) {
        // The small margin stops rounding in the sum from adding a frame: 0.05 s is three frames.
        // The closing Pump(0) moves no time but delivers what is queued, which is all that Run(0)
        // does.
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) services().Pump(1.0 / 60);
        services().Pump(0);
    }

    std::unique_ptr<platform::World> world_;
};

}  // namespace sdktest
