/*
 * Wires the attribution service to the log. OnStart fills one config with the token, the options
 * and the static callbacks, and hands it to the service. From then on control runs the other way:
 * the service calls back, and each callback prints a heading followed by its fields through the
 * small helpers below. The callbacks share no state, so they may come in any order.
 */
#include "game/services/AdjustManager.h"

#include "platform/content/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/sdk/Services.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::AdjustManager);

using platform::Log;

namespace {

// The scene object the service's callbacks are addressed to.
constexpr const char* kReceiver = "Adjust";

// An empty optional prints nothing, so a field missing from the log was absent in the answer. A
// string that is present but empty still prints its label.
void Line(const char* label, const std::optional<std::string>& value) {
    if (value) Log::Info("{}{}", label, *value);
}

// dump() without arguments writes compact JSON, so a whole response stays on one log line.
void Line(const char* label, const std::optional<nlohmann::json>& value) {
    if (value) Log::Info("{}{}", label, value->dump());
}

// A template because event and session results are separate types; each type passed in must have
// these three fields or the call does not compile.
template <class Result>
void Common(const Result& r) {
    Line("Message: ", r.message);
    Line("Timestamp: ", r.timestamp);
    Line("Adid: ", r.adid);
}

}  // namespace

// The token is read from the settings once, here; a later change of the settings does not reach
// this copy.
AdjustManager::AdjustManager() : appToken(platform::ServiceSettings::Current().attributionToken) {}

void AdjustManager::Reflect(platform::FieldVisitor& v) { v.Field("appToken", appToken); }

void AdjustManager::OnStart() {
    platform::AttributionConfig config;
    config.appToken = appToken;
    config.environment = platform::AttributionEnvironment::Production;
    config.logLevel = platform::AttributionLogLevel::Verbose;
    // The service's text goes in as an argument, not as the format string, so braces inside it are
    // printed as they are.
    config.logDelegate = [](const std::string& line) { Log::Info("{}", line); };
    config.receiver = kReceiver;
    // These are static functions that touch no member, so the service can call them without a live
    // manager.
    config.eventSuccess = &EventSuccessCallback;
    config.eventFailure = &EventFailureCallback;
    config.sessionSuccess = &SessionSuccessCallback;
    config.sessionFailure = &SessionFailureCallback;
    config.deferredDeeplink = &DeferredDeeplinkCallback;
    config.attributionChanged = &AttributionChangedCallback;
    platform::Services::Get().attribution().Start(config);
}

void AdjustManager::AttributionChangedCallback(const platform::AttributionInfo& a) {
    Log::Info("Attribution changed!");
    Line("Tracker name: ", a.trackerName);
    Line("Tracker token: ", a.trackerToken);
    Line("Network: ", a.network);
    Line("Campaign: ", a.campaign);
    Line("Adgroup: ", a.adgroup);
    Line("Creative: ", a.creative);
    Line("Click label: ", a.clickLabel);
    Line("ADID: ", a.adid);
}

void AdjustManager::EventSuccessCallback(const platform::AttributionEventResult& e) {
    Log::Info("Event tracked successfully!");
    Common(e);
    Line("EventToken: ", e.eventToken);
    Line("CallbackId: ", e.callbackId);
    Line("JsonResponse: ", e.jsonResponse);
}

void AdjustManager::EventFailureCallback(const platform::AttributionEventResult& e) {
    Log::Info("Event tracking failed!");
    Common(e);
    Line("EventToken: ", e.eventToken);
    Line("CallbackId: ", e.callbackId);
    Line("JsonResponse: ", e.jsonResponse);
    Log::Info("WillRetry: {}", e.willRetry ? "True" : "False");
}

void AdjustManager::SessionSuccessCallback(const platform::AttributionSessionResult& s) {
    Log::Info("Session tracked successfully!");
    Common(s);
    Line("JsonResponse: ", s.jsonResponse);
}

void AdjustManager::SessionFailureCallback(const platform::AttributionSessionResult& s) {
    Log::Info("Session tracking failed!");
    Common(s);
    Line("JsonResponse: ", s.jsonResponse);
    Log::Info("WillRetry: {}", s.willRetry ? "True" : "False");
}

void AdjustManager::DeferredDeeplinkCallback(const std::optional<std::string>& deeplinkURL) {
    Log::Info("Deferred deeplink reported!");
    // Unlike the other fields, a missing link gets a line of its own. The link is only logged
    // here, not opened.
    if (deeplinkURL)
        Log::Info("Deeplink URL: {}", *deeplinkURL);
    else
        Log::Info("Deeplink URL is null!");
}

}  // namespace game
