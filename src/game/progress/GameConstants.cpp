/*
 * Builds the stored keys by joining prefixes and decimal ids.
 */
#include "game/progress/GameConstants.h"

namespace game {

std::string GameConstants::Key(std::string_view prefix, int id) {
    std::string key(prefix);
    key += std::to_string(id);
    return key;
}

std::string GameConstants::Key(std::string_view prefix, int id, int second) {
    std::string key = Key(prefix, id);
    key += '_';
    key += std::to_string(second);
    return key;
}

std::string GameConstants::PaintKey(int vehicleId, int paintId) {
    // Only the vehicle id is raised by one: vehicle 0 with paint 1 gives "1_1".
    return std::to_string(vehicleId + 1) + "_" + std::to_string(paintId);
}

}  // namespace game
