/*
 * Gives each ads test a fresh world and service settings, plus helpers that start the ads manager,
 * run frames at 60 a second and read back the records the local SDKs write. A test adjusts
 * settings() first, then calls Start and moves time on with Run. Restart replaces the world but
 * keeps settings and files, so what was stored carries over.
 */
#pragma once
// A world with the ads manager in it, default service settings (desktop
// platform unless a case says otherwise), and no files from earlier cases.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "game/services/ManagerAds.h"
#include "game/services/PlayerPrefsNative.h"
#include "platform/core/GameObject.h"
#include "platform/core/Paths.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/sdk/JsonLinesFile.h"
#include "platform/sdk/Services.h"

namespace adstest {

class AdsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        world_.reset();
        namespace fs = std::filesystem;
        // With an error code, a data folder that cannot be opened gives an empty loop instead of
        // an exception.
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(platform::Paths::DataDir(), ec)) {
            const std::string name = e.path().filename().string();
            if (name.starts_with("native_prefs") || name.ends_with(".jsonl")) fs::remove(e.path(), ec);
        }
        // The settings are shared by the whole process, so changes made by an earlier case would
        // otherwise carry over.
        platform::ServiceSettings::Current() = platform::ServiceSettings{};
        settings().platform = platform::RuntimePlatform::Desktop;
        settings().loadDelay = 0.1;
        settings().appOpenLoadDelay = 0.1;
        KS::Utils::PlayerPrefsNative::ResetHandles();
        world_ = std::make_unique<platform::World>();
    }
    void TearDown() override { world_.reset(); }

    // A new run of the app: the world and the services start again, files stay.
    void Restart() {
        // Reset first: assigning directly would build the new world while the old one was still
        // alive.
        world_.reset();
        KS::Utils::PlayerPrefsNative::ResetHandles();
        world_ = std::make_unique<platform::World>();
    }

    // The returned manager belongs to the current world, so the reference must not be used after
    // Restart.
    game::ManagerAds& Start() {
        auto* go = platform::GameObject::Create("ManagerAds");
        auto* ads = go->AddComponent<game::ManagerAds>();
        world_->Step(1);
        return *ads;
    }
    void Run(double seconds) {
        // Rounds to the nearest frame, with a minimum of one: Run(0.1) steps 6 frames and Run(0)
        // steps 1.
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        world_->Step(frames > 0 ? frames : 1);
    }

    static platform::ServiceSettings& settings() { return platform::ServiceSettings::Current(); }
    static platform::Services& services() { return platform::Services::Get(); }
    static platform::LocalMediationSdk& house() { return services().localMediation(); }

    static std::vector<nlohmann::ordered_json> Records(const std::filesystem::path& file) {
        return platform::JsonLinesFile::ReadAll(file);
    }
    static std::vector<nlohmann::ordered_json> AnalyticsEvents(const std::string& name) {
        std::vector<nlohmann::ordered_json> out;
        // On a record without this key the lookup yields null, which equals no name, so the record
        // is passed over.
        for (auto& r : Records(platform::LocalAnalyticsSdk::DefaultFile()))
            if (r["event"] == name) out.push_back(r);
        return out;
    }
    static std::vector<nlohmann::ordered_json> Revenue(const std::string& source) {
        std::vector<nlohmann::ordered_json> out;
        for (auto& r : Records(platform::LocalAttributionSdk::DefaultFile()))
            if (r["kind"] == "ad_revenue" && r["source"] == source) out.push_back(r);
        return out;
    }

    std::unique_ptr<platform::World> world_;
};

}  // namespace adstest
