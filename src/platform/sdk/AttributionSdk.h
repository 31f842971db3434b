#pragma once
// An attribution service: it is started with an app token, reports its
// sessions and attribution through handlers, and tracks ad revenue and
// events. Handlers run on the main thread.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

enum class AttributionEnvironment { Sandbox, Production };
enum class AttributionLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };

struct AttributionInfo {
    std::optional<std::string> trackerName, trackerToken, network, campaign, adgroup, creative, clickLabel, adid;
};

struct AttributionEventResult {
    std::optional<std::string> message, timestamp, adid, eventToken, callbackId;
    std::optional<nlohmann::json> jsonResponse;
    bool willRetry = false;  // failures only
};

struct AttributionSessionResult {
    std::optional<std::string> message, timestamp, adid;
    std::optional<nlohmann::json> jsonResponse;
    bool willRetry = false;  // failures only
};

struct AttributionConfig {
    std::string appToken;
    AttributionEnvironment environment = AttributionEnvironment::Sandbox;
    AttributionLogLevel logLevel = AttributionLogLevel::Info;
    // Every log line of the service, when set.
    std::function<void(const std::string&)> logDelegate;
    // Each handler names the scene object that receives it.
    std::string receiver;
    std::function<void(const AttributionEventResult&)> eventSuccess, eventFailure;
    std::function<void(const AttributionSessionResult&)> sessionSuccess, sessionFailure;
    std::function<void(const std::optional<std::string>& deeplink)> deferredDeeplink;
    std::function<void(const AttributionInfo&)> attributionChanged;
};

struct AdRevenue {
    explicit AdRevenue(std::string source_) : source(std::move(source_)) {}
    void SetRevenue(double amount, std::string currency_) {
        revenue = amount;
        currency = std::move(currency_);
    }
    std::string source;
    std::optional<double> revenue;
    std::string currency;
    std::optional<std::string> adRevenueNetwork, adRevenueUnit, adRevenuePlacement;
};

struct AttributionEvent {
    std::string eventToken;
    std::optional<double> revenue;
    std::string currency;
    std::vector<std::pair<std::string, std::string>> callbackParameters;
};

class AttributionSdk {
public:
    virtual ~AttributionSdk() = default;
    virtual void Start(const AttributionConfig& config) = 0;
    virtual void TrackAdRevenue(const AdRevenue& revenue) = 0;
    virtual void TrackEvent(const AttributionEvent& event) = 0;
};

}  // namespace platform
