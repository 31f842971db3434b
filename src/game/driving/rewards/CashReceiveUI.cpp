/*
 * Adds up cash pickups in one on-screen message. Each pickup event raises count, rewrites the
 * total and starts or restarts a single delay; when that runs out, the message hides and count
 * returns to zero, so the next pickup reads 10 again.
 */
#include "game/driving/rewards/CashReceiveUI.h"

#include "game/driving/rewards/Cash.h"
#include "game/driving/rewards/LabelText.h"
#include "game/progress/GameConstants.h"
#include "platform/bus/Bus.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::CashReceiveUI);

void CashReceiveUI::Reflect(platform::FieldVisitor& v) {
    v.Field("messageGO", messageGO);
    v.Field("showDuration", showDuration);
    v.Field("valueTxt", valueTxt);
}

void CashReceiveUI::OnEnable() {
    cash_ = platform::Bus::Listen(GameConstants::CASH_RECEIVE_REWARD_EVENT, [this] { OnCash(); });
}

void CashReceiveUI::OnDisable() { cash_.Disconnect(); }

void CashReceiveUI::OnCash() {
    ++count;
    SetLabelText(valueTxt.Get(), "{}", count * Cash::kValue);
    if (messageGO) messageGO->SetActive(true);
    // A pickup while the message is up holds it for another showDuration.
    if (hide_.IsActive()) {
        // With showDuration at 2, pickups at 0 s and 1.5 s show 10, then 20, and the message goes
        // at 3.5 s.
        hide_.Restart();
        return;
    }
    platform::Ref<CashReceiveUI> self(this);
    hide_ = platform::Tweens::Delay(showDuration, [self] {
                if (!self) return;
                if (self->messageGO) self->messageGO->SetActive(false);
                self->count = 0;
            }).SetUnscaled();
}

}  // namespace game
