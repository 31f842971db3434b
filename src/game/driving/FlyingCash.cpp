/*
 * Adds money to the saved progress, either at once or as the callback of the note burst that flies
 * to the HUD's money dock.
 */
#include "game/driving/FlyingCash.h"

#include "game/driving/VFXManager.h"
#include "game/driving/hud/TarmaqUI.h"
#include "game/progress/UserProgress.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"

namespace game {

void FlyingCash::Pay(int amount) {
    // The balance is read when this runs, not when Pay() is called, so overlapping bursts each add
    // to the latest sum.
    const auto pay = [amount] {
        UserProgress::SetMoney(UserProgress::Money() + amount);
        platform::Log::Info("Paid {} with flying cash, money now {}", amount, UserProgress::Money());
    };
    VFXManager* fx = VFXManager::Instance();
    TarmaqUI* hud = TarmaqUI::staticScript.Get();
    platform::RectTransform* dock = hud ? hud->MoneyDocker() : nullptr;
    if (!fx || !dock) {
        pay();
        return;
    }
    const platform::Vec2 to = dock->screenRect().center();
    fx->ShowBigCashFX(platform::Vec3(to.x, to.y, 0.f), pay);
}

}  // namespace game
