/*
 * Records sessions, ad revenue and events as JSON lines and answers through the handlers given at
 * start. Start stores the configuration, checks the token, makes up a device id and writes a
 * session record. Handlers are posted to the queue with copies of their results, while log lines
 * go to the log delegate within the call. Tracking works before a start too, but events are then
 * reported through the failure handler.
 */
#include "platform/sdk/LocalAttributionSdk.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include <spdlog/fmt/chrono.h>

#include "platform/core/Paths.h"
#include "platform/core/Random.h"

namespace platform {
namespace {

// Exactly 12 digits or lower-case letters: "abc123def456" passes, while "ABC123def456" or a
// shorter token fails.
bool WellFormedToken(const std::string& t) {
    return t.size() == 12 &&
           std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c) || std::islower(c); });
}

std::string Timestamp() {
    using namespace std::chrono;
    // Cut to whole seconds so that no fraction is printed; the time is formatted as UTC, which the
    // Z states.
    const auto now = floor<seconds>(system_clock::now());
    return fmt::format("{:%Y-%m-%dT%H:%M:%S}Z", fmt::gmtime(system_clock::to_time_t(now)));
}

}  // namespace

LocalAttributionSdk::LocalAttributionSdk(ServiceContext context, std::filesystem::path file)
    : ctx_(context), file_(std::move(file)) {}

std::filesystem::path LocalAttributionSdk::DefaultFile() { return Paths::DataDir() / "attribution.jsonl"; }

void LocalAttributionSdk::Say(AttributionLogLevel level, const std::string& line) {
    // Levels rise from Verbose to Suppress: a setting of Info lets Info, Warn and Error through
    // and drops Verbose and Debug. Suppress is tested apart, so it mutes lines of every level.
    if (config_.logDelegate && level >= config_.logLevel && config_.logLevel != AttributionLogLevel::Suppress)
        config_.logDelegate(line);
}

nlohmann::ordered_json LocalAttributionSdk::Record(const char* kind) const {
    nlohmann::ordered_json r;
    r["kind"] = kind;
    r["time"] = Timestamp();
    return r;
}

void LocalAttributionSdk::Start(const AttributionConfig& config) {
    // Stored before the first Say, which reads the delegate and level from config_. It stays
    // stored when the token is refused, so later calls use these handlers.
    config_ = config;
    const bool production = config.environment == AttributionEnvironment::Production;
    Say(AttributionLogLevel::Verbose,
        fmt::format("[Attribution] starting with token {} in {}", config.appToken, production ? "production" : "sandbox"));
    if (!WellFormedToken(config.appToken)) {
        Say(AttributionLogLevel::Error, fmt::format("[Attribution] malformed app token \"{}\"", config.appToken));
        if (config_.sessionFailure) {
            AttributionSessionResult r{fmt::format("Malformed app token {}", config.appToken), Timestamp(), {}, {}, false};
            ctx_.queue.Post([fn = config_.sessionFailure, r] { fn(r); });
        }
        // A refused token writes no session record and leaves started_ and adid_ as they were.
        return;
    }
    started_ = true;
    // Two draws, each padded to eight hex digits, make 16 characters: 255 and 1 give
    // "000000ff00000001". Each accepted start draws a new id.
    adid_ = fmt::format("{:08x}{:08x}", Random::Range(0, 0x7fffffff), Random::Range(0, 0x7fffffff));
    auto rec = Record("session");
    rec["app_token"] = config.appToken;
    rec["environment"] = production ? "production" : "sandbox";
    rec["adid"] = adid_;
    file_.Append(rec);
    Say(AttributionLogLevel::Info, "[Attribution] session tracked");

    if (config_.sessionSuccess) {
        AttributionSessionResult r{"Session tracked", Timestamp(), adid_, nlohmann::json{{"adid", adid_}}, false};
        // The handler and the result are copied into the task, so a later Start that replaces
        // config_ does not affect it.
        ctx_.queue.Post([fn = config_.sessionSuccess, r] { fn(r); });
    }
    if (config_.attributionChanged) {
        // Each accepted start reports the same organic attribution; only the id differs.
        AttributionInfo a;
        a.trackerName = "Organic";
        a.trackerToken = "organic";
        a.network = "Organic";
        a.adid = adid_;
        ctx_.queue.Post([fn = config_.attributionChanged, a] { fn(a); });
    }
}

void LocalAttributionSdk::TrackAdRevenue(const AdRevenue& revenue) {
    auto rec = Record("ad_revenue");
    rec["source"] = revenue.source;
    // The currency is written only along with an amount, and unset optional fields leave their
    // keys out instead of writing null.
    if (revenue.revenue) {
        rec["revenue"] = *revenue.revenue;
        rec["currency"] = revenue.currency;
    }
    if (revenue.adRevenueNetwork) rec["ad_revenue_network"] = *revenue.adRevenueNetwork;
    if (revenue.adRevenueUnit) rec["ad_revenue_unit"] = *revenue.adRevenueUnit;
    if (revenue.adRevenuePlacement) rec["ad_revenue_placement"] = *revenue.adRevenuePlacement;
    file_.Append(rec);
    Say(AttributionLogLevel::Verbose, fmt::format("[Attribution] ad revenue from {}", revenue.source));
}

void LocalAttributionSdk::TrackEvent(const AttributionEvent& event) {
    auto rec = Record("event");
    rec["event_token"] = event.eventToken;
    if (event.revenue) {
        rec["revenue"] = *event.revenue;
        rec["currency"] = event.currency;
    }
    // The object appears with its first entry, so an event without parameters has no such key; a
    // repeated key keeps its last value.
    for (const auto& [k, v] : event.callbackParameters) rec["callback_parameters"][k] = v;
    file_.Append(rec);
    // The record is already written by now; started_ decides only which answer and handler the
    // caller gets.
    const bool ok = started_;
    AttributionEventResult r;
    r.message = ok ? "Event tracked" : "Event tracked before the service started";
    r.timestamp = Timestamp();
    if (ok) r.adid = adid_;
    r.eventToken = event.eventToken;
    r.jsonResponse = nlohmann::json{{"event_token", event.eventToken}};
    r.willRetry = !ok;
    auto& fn = ok ? config_.eventSuccess : config_.eventFailure;
    // fn is a reference to a config_ member, but the capture copies the function itself, so the
    // task does not depend on config_.
    if (fn) ctx_.queue.Post([fn, r] { fn(r); });
}

}  // namespace platform
