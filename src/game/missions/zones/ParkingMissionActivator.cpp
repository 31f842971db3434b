/*
 * Adds a knock limit and a visible minimap to the common mission flow. The stored parking level
 * decides which course is built, and once the banner ends the knock count starts beside the clock;
 * either limit ends in FailMission.
 */
#include "game/missions/zones/ParkingMissionActivator.h"

#include "game/missions/MissionHud.h"
#include "game/missions/checkers/BaseMissionChecker.h"
#include "game/progress/UserProgress.h"
#include "platform/content/FieldVisitor.h"
#include "platform/minimap/Minimap.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::ParkingMissionActivator);

void ParkingMissionActivator::Reflect(platform::FieldVisitor& v) {
    CourseMissionActivator::Reflect(v);
    v.Field("maxCollision", maxCollision);
}

void ParkingMissionActivator::GetMissionLevel() { currentLevel = ChooseLevel(UserProgress::ParkingMissionLevel()); }

void ParkingMissionActivator::SetUpEnvironment() {
    MissionActivator::SetUpEnvironment();
    // The base set-up has just hidden the map, so this must come after it.
    if (platform::Minimap* map = platform::Minimap::Active()) map->Show();
    if (MissionHud* hud = MissionHud::Current()) hud->ShowMissionCollision();
    BuildCourse("Parking_", currentLevel, 0, UserProgress::ParkingMissionLevel());
    // FailMission leaves this flag raised, so a restart has to clear it.
    if (BaseMissionChecker* c = checker.Get()) c->stopCheck = false;
}

void ParkingMissionActivator::ShowMissionMessage() {
    const platform::Ref<ParkingMissionActivator> self(this);
    PlayStartBanner([self] {
        if (!self) return;
        if (MissionHud* hud = MissionHud::Current())
            hud->StartMissionCollision(self->maxCollision, [self] {
                if (self) self->FailMission();
            });
    });
}

}  // namespace game
