#pragma once
// What the four zone kinds that build a course share: the level, the course
// instance, and building it from the template named after a prefix and the
// two-digit level ("Parking_07", "Level_Trial_12") under coursesFolder.
#include <string>

#include "game/missions/zones/MissionActivator.h"

namespace game {

class MissionPlatform;

class CourseMissionActivator : public MissionActivator {
public:
    static constexpr int kLevels = 15;

    int32_t currentLevel = 1;
    platform::Ref<MissionPlatform> platform;
    // Where the course templates live under content/.
    std::string coursesFolder = "missions/courses/";

    // "Parking_" and 9 give "Parking_09"; 10 gives "Parking_10".
    static std::string CourseName(const std::string& prefix, int level);
    // A stored level up to 15 is played as it is; past it, a random level.
    static int ChooseLevel(int stored);

    // Destroys the course, if it still exists.
    void CleanUpEnvironment() override;

    void Reflect(platform::FieldVisitor& v) override;

protected:
    // Builds the course; its start entry `start` becomes spawnLocation. With
    // `storedLevel` >= 0 the course's first checker becomes `checker`, and a
    // win may raise the stored level only when the stored level was played.
    // False (logged) when the template or its platform is missing.
    bool BuildCourse(const std::string& prefix, int level, int start, int storedLevel);
};

}  // namespace game
