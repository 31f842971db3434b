/*
 * Gives the service tests a clean start and a simulated clock: SetUp resets the shared services,
 * files and settings, and Run moves time by pumping the services frame by frame.
 */
#pragma once
// Each case starts from default settings, fresh stand-ins and no files left
// by an earlier case.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Paths.h"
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
    // Replaces the settings with defaults, so a test must make its own changes after this, and
    // again if it calls SetUp in a loop.
    void SetUp() override {
        platform::Services::Reset();
        RemoveServiceFiles();
        platform::ServiceSettings::Current() = platform::ServiceSettings{};
        settings().loadDelay = 0.1;
        settings().appOpenLoadDelay = 0.1;
    }
    void TearDown() override { platform::Services::Reset(); }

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
};

}  // namespace sdktest
