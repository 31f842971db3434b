#include "game/driving/health/SeriouslyDamagedUI.h"

#include "platform/core/Log.h"

namespace game {

void SeriouslyDamagedUI::Show() { platform::Log::Info("Repair dialog asked for; it has no panel yet"); }

}  // namespace game
