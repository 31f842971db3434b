#pragma once
// The driving scene's heads-up display and the hub through which the rest
// of the driving scene reaches the screen.
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace game {

class TarmaqUI : public platform::Behaviour {
    TARMAQ_COMPONENT(TarmaqUI)
public:
    // The live HUD, set when it first runs and never cleared.
    static inline platform::Ref<TarmaqUI> staticScript;

    platform::Ref<platform::RectTransform> moneyDocker;
    platform::Ref<platform::Canvas> moneyPanel;

    // Where flying cash ends.
    platform::RectTransform* MoneyDocker() const { return moneyDocker.Get(); }
    platform::Canvas* MoneyPanel() const { return moneyPanel.Get(); }

    void OnStart() override;
    void Reflect(platform::FieldVisitor& v) override;
};

}  // namespace game
