#pragma once
// A remote-configuration service: a fetch brings the server's values, an
// activation makes the fetched values the ones the app reads. Both end on
// the main thread. What is active survives restarts.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace platform {

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };
// How an asynchronous step ended.
enum class TaskStatus { RanToCompletion, Faulted, Canceled };

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    // Milliseconds since the epoch.
    uint64_t fetchTime = 0;
    uint64_t throttledEndTime = 0;
};

class RemoteConfigSdk {
public:
    virtual ~RemoteConfigSdk() = default;
    // A fetch that takes cached values younger than `cacheExpirationSeconds`.
    virtual void FetchAsync(double cacheExpirationSeconds, std::function<void(TaskStatus)> done) = 0;
    virtual ConfigInfo Info() const = 0;
    // `done` gets whether new values became active.
    virtual void ActivateAsync(std::function<void(bool)> done) = 0;
    // The active value as an integer: nothing when it is missing or is not one.
    virtual std::optional<int64_t> GetLong(const std::string& key) const = 0;
};

}  // namespace platform
