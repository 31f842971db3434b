#include "game/services/ShopUI.h"

#include "platform/core/Log.h"

namespace game {

void ShopUI::Show() { platform::Log::Info("Shop asked for; it has no panel yet"); }

}  // namespace game
