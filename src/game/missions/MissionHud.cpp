/*
 * Finds the HUD by casting the last registered component to this interface; a failed cast gives
 * null.
 */
#include "game/missions/MissionHud.h"

namespace game {

MissionHud* MissionHud::Current() {
    platform::Behaviour* owner = owner_.Get();
    return owner ? dynamic_cast<MissionHud*>(owner) : nullptr;
}

void MissionHud::Register(platform::Behaviour* owner) { owner_ = platform::Ref<platform::Behaviour>(owner); }

}  // namespace game
