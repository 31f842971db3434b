/*
 * Runs a single chain: OnStart, a delay, the fetch, its completion, then the read of the values.
 * The chain ends early when the network is unreachable at the start, and nothing here tries again.
 * The result lands in a static, so it can be read without an instance.
 */
#include "game/services/ConfigFireBaseRemote.h"

#include <chrono>

#include <spdlog/fmt/chrono.h>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/sdk/Services.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::ConfigFireBaseRemote);

using platform::Log;

namespace {

// The milliseconds are cut to whole seconds: 1500 becomes 1 and prints as 1970-01-01 00:00:01 UTC.
std::string TimeText(uint64_t ms) {
    const std::time_t t = static_cast<std::time_t>(ms / 1000);
    return fmt::format("{:%Y-%m-%d %H:%M:%S} UTC", fmt::gmtime(t));
}

}  // namespace

void ConfigFireBaseRemote::OnStart() {
    if (!platform::Services::Get().NetworkReachable()) {
        Log::Info("Error. Check internet connection!");
        return;
    }
    StartRoutine(Delay());
}

platform::Routine ConfigFireBaseRemote::Delay() {
    co_await platform::Wait(kFetchDelay);
    DelayGetData();
}

void ConfigFireBaseRemote::DelayGetData() { FetchDataAsync(); }

void ConfigFireBaseRemote::FetchDataAsync() {
    Log::Info("Fetching data...");
    // The fetch may outlive this component, so the callback holds a Ref and tests it before
    // calling FetchComplete.
    platform::Ref<ConfigFireBaseRemote> self(this);
    platform::Services::Get().remoteConfig().FetchAsync(0.0, [self](platform::TaskStatus status) {
        if (self) self->FetchComplete(status);
    });
}

// Logs from two sources, which can give two lines for one fetch: the service's own record of its
// last fetch, then the status of this task. Only a success in the service's record asks for
// activation, while the task status alone decides whether ShowData runs.
void ConfigFireBaseRemote::FetchComplete(platform::TaskStatus fetchTask) {
    platform::RemoteConfigSdk& remote = platform::Services::Get().remoteConfig();
    const platform::ConfigInfo info = remote.Info();
    switch (info.lastFetchStatus) {
        case platform::LastFetchStatus::Pending: Log::Info("Latest Fetch call still pending."); break;
        case platform::LastFetchStatus::Failure:
            if (info.lastFetchFailureReason == platform::FetchFailureReason::Throttled)
                Log::Info("Fetch throttled until {}", TimeText(info.throttledEndTime));
            else if (info.lastFetchFailureReason == platform::FetchFailureReason::Error)
                Log::Info("Fetch failed for unknown reason");
            break;
        case platform::LastFetchStatus::Success: {
            const uint64_t fetchTime = info.fetchTime;
            // The callback captures the time by value and not the component, so it does not need
            // the component to be alive.
            remote.ActivateAsync([fetchTime](bool) {
                Log::Info("Remote data loaded and ready (last fetch time {}).", TimeText(fetchTime));
            });
            break;
        }
    }
    if (fetchTask == platform::TaskStatus::Canceled) {
        Log::Info("Fetch canceled.");
    } else if (fetchTask == platform::TaskStatus::Faulted) {
        Log::Info("Fetch encountered an error.");
    } else {
        Log::Info("Fetch completed successfully!");
        // Straight after asking for activation: what it reads is what was active before.
        ShowData();
    }
}

void ConfigFireBaseRemote::ShowData() {
    platform::RemoteConfigSdk& remote = platform::Services::Get().remoteConfig();
    // A key with no value leaves timeShowAds as it was, at first the default of 30.
    if (const auto v = remote.GetLong("Time_Show_Ads")) timeShowAds = *v;
    (void)remote.GetLong("isTimeRecallCMP");
    Log::Info("Remote configuration: Time_Show_Ads = {}", timeShowAds);
}

}  // namespace game
