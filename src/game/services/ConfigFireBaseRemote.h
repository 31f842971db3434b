#pragma once
// Fetches the remote configuration once per run, 2 s after it first runs and
// only when the network is reachable then, and publishes "Time_Show_Ads" in
// timeShowAds. Nothing in the game depends on the value; every failure is
// only logged and leaves the default.
#include <cstdint>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/RemoteConfigSdk.h"

namespace game {

class ConfigFireBaseRemote : public platform::Behaviour {
    TARMAQ_COMPONENT(ConfigFireBaseRemote)
public:
    static constexpr float kFetchDelay = 2.f;
    static constexpr int64_t kDefaultTimeShowAds = 30;

    platform::DependencyStatus dependencyStatus = platform::DependencyStatus::UnavailableOther;
    // Seconds; "Time_Show_Ads" once a fetch has been read.
    static inline int64_t timeShowAds = kDefaultTimeShowAds;

    void OnStart() override;

    void DelayGetData();
    void FetchDataAsync();
    void FetchComplete(platform::TaskStatus fetchTask);
    // Copies the active values into the statics.
    static void ShowData();

private:
    platform::Routine Delay();
};

}  // namespace game
