#include "game/ui/SettingUI.h"

#include "platform/core/Log.h"

namespace game {

void SettingUI::Show() { platform::Log::Info("Settings screen asked for; it has no panel yet"); }

}  // namespace game
