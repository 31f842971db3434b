#pragma once
// An analytics service: named events with string and number parameters, a
// collection switch, and a check of what the service needs on the device.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <variant>

namespace platform {

struct AnalyticsParameter {
    AnalyticsParameter(std::string name_, std::string v) : name(std::move(name_)), value(std::move(v)) {}
    AnalyticsParameter(std::string name_, const char* v) : name(std::move(name_)), value(std::string(v)) {}
    AnalyticsParameter(std::string name_, double v) : name(std::move(name_)), value(v) {}
    AnalyticsParameter(std::string name_, int64_t v) : name(std::move(name_)), value(v) {}

    std::string name;
    std::variant<std::string, double, int64_t> value;
};

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};
// "Available", "UnavailableMissing", ...
const char* DependencyStatusName(DependencyStatus status);

class AnalyticsSdk {
public:
    virtual ~AnalyticsSdk() = default;
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, std::span<const AnalyticsParameter> parameters) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool on) = 0;
    virtual bool AnalyticsCollectionEnabled() const = 0;
    // The check runs off the main thread; `done` may be called on any thread.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
};

}  // namespace platform
