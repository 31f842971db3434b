#pragma once
// What takes missions on the player's behalf. Zones find it on the collider
// that enters them; checkers and course props also accept it on an ancestor.
#include "game/missions/Mission.h"

namespace game {

class IMissionWorker {
public:
    virtual ~IMissionWorker() = default;
    // The running mission, or null.
    virtual IMission* CurrentMission() const = 0;
    // Makes `mission` the running mission, with this worker as its taker.
    virtual void Accept(Mission* mission) = 0;
    // Ends the running mission; the argument is not consulted.
    virtual void Reject(Mission* mission) = 0;
};

}  // namespace game
