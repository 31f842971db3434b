#pragma once
#include "game/catalogue/PersistantInfo.h"

namespace game {

// A rim for one car. Its id is also the 1-based entry of the shared list of
// wheel models.
class RimInfo : public PersistantInfo {};

}  // namespace game
