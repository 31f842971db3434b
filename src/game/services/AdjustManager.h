#pragma once
// Starts the attribution service when it first runs (production, verbose)
// and writes everything the service answers to the log: its own log lines
// and each of its six callbacks, one line per field that is present.
#include <optional>
#include <string>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/sdk/AttributionSdk.h"

namespace game {

class AdjustManager : public platform::Behaviour {
    TARMAQ_COMPONENT(AdjustManager)
public:
    // The attribution app token, a setting (`attribution_token`) copied in when the manager is made.
    std::string appToken;

    AdjustManager();
    void Reflect(platform::FieldVisitor& v) override;
    void OnStart() override;

    static void AttributionChangedCallback(const platform::AttributionInfo& attributionData);
    static void EventSuccessCallback(const platform::AttributionEventResult& eventSuccessData);
    static void EventFailureCallback(const platform::AttributionEventResult& eventFailureData);
    static void SessionSuccessCallback(const platform::AttributionSessionResult& sessionSuccessData);
    static void SessionFailureCallback(const platform::AttributionSessionResult& sessionFailureData);
    static void DeferredDeeplinkCallback(const std::optional<std::string>& deeplinkURL);
};

}  // namespace game
