/*
 * Simulates a remote configuration service with two sets of values: fetched_, which FetchAsync
 * reads from the server file, and active_, which GetLong answers from. A fetch alone changes
 * nothing for readers; ActivateAsync copies the fetched values over and saves them for the next
 * run. fresh_ links the two steps: it is set by a fetch that loaded values and cleared by
 * activation. Both calls work through a timer and report through the queue.
 */
#include "platform/sdk/LocalRemoteConfigSdk.h"

#include <chrono>
#include <cmath>
#include <system_error>

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/sdk/SettingsFile.h"

namespace platform {
namespace {

uint64_t NowMs() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

constexpr double kActivateDelay = 0.1;
constexpr uint64_t kThrottleMs = 3600 * 1000;

}  // namespace

LocalRemoteConfigSdk::LocalRemoteConfigSdk(ServiceContext context, std::filesystem::path folder)
    : ctx_(context), folder_(std::move(folder)) {
    // The values activated in an earlier run count from the start, before any fetch. Without a
    // usable file the set is an empty object, and GetLong finds nothing.
    active_ = SettingsFile::Load(ActiveFile(), "Remote configuration").value_or(nlohmann::json::object());
}

LocalRemoteConfigSdk::~LocalRemoteConfigSdk() {
    ctx_.timers.Cancel(fetchTimer_);
    ctx_.timers.Cancel(activateTimer_);
}

// One timer serves all fetches, so a new call cancels a waiting one, whose callback then never
// runs.
void LocalRemoteConfigSdk::FetchAsync(double cacheExpirationSeconds, std::function<void(TaskStatus)> done) {
    ++fetches_;
    info_.lastFetchStatus = LastFetchStatus::Pending;
    ctx_.timers.Cancel(fetchTimer_);
    // Values still waiting for activation are reused while young enough. With an expiration of
    // 3600 the limit is 3600000 ms, so a fetch 600000 ms old is reused; an expiration of 0 always
    // loads again. A reused fetch succeeds whatever outcome is configured.
    const bool cached = fresh_ && cacheExpirationSeconds > 0 &&
                        NowMs() - info_.fetchTime < static_cast<uint64_t>(cacheExpirationSeconds * 1000);
    fetchTimer_ = ctx_.timers.After(cached ? 0.0 : ctx_.settings.loadDelay, [this, cached, done = std::move(done)] {
        fetchTimer_ = 0;
        const std::string& how = ctx_.settings.remoteFetch;
        TaskStatus status = TaskStatus::RanToCompletion;
        if (cached || how == "success") {
            if (!cached) {
                // The server file is read on each real fetch, so edits show up without a restart.
                // If it gives no values, these two defaults stand in.
                fetched_ = SettingsFile::Load(ServerFile(), "Remote configuration server values")
                               .value_or(nlohmann::json{{"Time_Show_Ads", 30}, {"isTimeRecallCMP", 0}});
                info_.fetchTime = NowMs();
                fresh_ = true;
            }
            info_.lastFetchStatus = LastFetchStatus::Success;
        } else {
            info_.lastFetchStatus = LastFetchStatus::Failure;
            if (how == "throttled") {
                info_.lastFetchFailureReason = FetchFailureReason::Throttled;
                // One hour from now, for callers to read; the method itself does not consult it on
                // later fetches.
                info_.throttledEndTime = NowMs() + kThrottleMs;
                status = TaskStatus::Faulted;
            } else if (how == "error") {
                info_.lastFetchFailureReason = FetchFailureReason::Error;
                status = TaskStatus::Faulted;
            } else {
                // Any other configured outcome ends as a cancelled task.
                info_.lastFetchFailureReason = FetchFailureReason::Invalid;
                status = TaskStatus::Canceled;
            }
        }
        if (done) ctx_.queue.Post([done, status] { done(status); });
    });
}

void LocalRemoteConfigSdk::ActivateAsync(std::function<void(bool)> done) {
    ctx_.timers.Cancel(activateTimer_);
    activateTimer_ = ctx_.timers.After(kActivateDelay, [this, done = std::move(done)] {
        activateTimer_ = 0;
        // The comparison must come before the copy below, which makes both sets equal. With
        // nothing fetched since the last activation, the callback gets false.
        const bool changed = fresh_ && fetched_ != active_;
        if (fresh_) {
            active_ = fetched_;
            fresh_ = false;
            std::error_code ec;
            std::filesystem::create_directories(folder_, ec);
            // If saving fails, the new values still hold for this run.
            if (auto problem = Files::Replace(ActiveFile(), active_.dump(2) + '\n'))
                Log::Error("Remote configuration: cannot keep the active values in \"{}\" ({})", ActiveFile().string(),
                           *problem);
        }
        if (done) ctx_.queue.Post([done, changed] { done(changed); });
    });
}

// Reads a whole number from an integer, a float or a string, and gives nullopt for a missing key
// or any other type, booleans included.
std::optional<int64_t> LocalRemoteConfigSdk::GetLong(const std::string& key) const {
    const auto it = active_.find(key);
    if (it == active_.end()) return std::nullopt;
    if (it->is_number_integer()) return it->get<int64_t>();
    if (it->is_number_float()) {
        const double v = it->get<double>();
        // 30.0 gives 30, while 30.5 gives nothing. The bound lies just under the int64 limit of
        // about 9.22e18, beyond which the cast would be undefined.
        if (std::trunc(v) == v && std::fabs(v) < 9.2e18) return static_cast<int64_t>(v);
        return std::nullopt;
    }
    if (it->is_string()) {
        const std::string s = it->get<std::string>();
        try {
            size_t used = 0;
            const long long v = std::stoll(s, &used);
            // stoll stops at the first character it cannot use, so "12abc" has used 2 of 5 and is
            // rejected. Text without a number, or one out of range, throws and also ends as
            // nullopt.
            if (used == s.size()) return v;
        } catch (const std::exception&) {
        }
    }
    return std::nullopt;
}

}  // namespace platform
