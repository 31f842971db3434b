#pragma once
// Keys for trying the ads by hand on the desktop: F6 a rewarded ad (the log
// tells what its callback got), F7 an interstitial, F8 the app-open ad, F9
// forget the consent answer and ask again. Only for developers: they work
// with --debug or the "debug_keys" service setting, and do nothing otherwise.
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"

namespace game {

class AdsDebugKeys : public platform::Behaviour {
    TARMAQ_COMPONENT(AdsDebugKeys)

public:
    void OnStart() override;
    void Update() override;
};

}  // namespace game
