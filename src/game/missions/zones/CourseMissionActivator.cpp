/*
 * Builds and removes the course instance of a mission zone. CourseName turns a level into a
 * template name, and BuildCourse instantiates that template and takes the platform, the spawn
 * location and, on request, the checker from it. `platform` links building to cleaning up: a build
 * overwrites it, so the previous course has to be cleaned up first.
 */
#include "game/missions/zones/CourseMissionActivator.h"

#include "game/missions/MissionPlatform.h"
#include "game/missions/checkers/BaseMissionChecker.h"
#include "platform/content/Content.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace game {

std::string CourseMissionActivator::CourseName(const std::string& prefix, int level) {
    return prefix + (level < 10 ? "0" : "") + std::to_string(level);
}

int CourseMissionActivator::ChooseLevel(int stored) {
    // A stored level of 16 gives a random one from 1 to 15. There is no lower check: 0 would come
    // back as 0.
    return stored <= kLevels ? stored : platform::Random::Range(1, kLevels + 1);
}

void CourseMissionActivator::Reflect(platform::FieldVisitor& v) {
    MissionActivator::Reflect(v);
    v.Field("currentLevel", currentLevel);
    v.Field("coursesFolder", coursesFolder);
}

bool CourseMissionActivator::BuildCourse(const std::string& prefix, int level, int start, int storedLevel) {
    const std::string name = CourseName(prefix, level);
    platform::GameObject* course = platform::Content::Instantiate(coursesFolder + name);
    MissionPlatform* root = course ? course->GetComponent<MissionPlatform>() : nullptr;
    if (!root) {
        platform::Log::Error("Mission course {}{}: no such template with a MissionPlatform at its root", coursesFolder,
                             name);
        // No member has changed at this point, so a failed build leaves `platform`, spawnLocation
        // and `checker` as they were.
        if (course) platform::GameObject::Destroy(course);
        return false;
    }
    course->SetName(name);
    platform = root;
    platform::Log::Info("Mission course {} built", name);
    // A bad index or an empty entry does not fail the build; spawnLocation then keeps its previous
    // value.
    if (start >= 0 && start < static_cast<int>(root->StartPositions.size()) && root->StartPositions[start])
        spawnLocation = root->StartPositions[static_cast<size_t>(start)];
    else
        platform::Log::Error("Mission course {}: no start position {}", name, start);
    if (storedLevel >= 0) {
        checker = course->GetComponentInChildren<BaseMissionChecker>(true);
        // The comparison uses the member `currentLevel`, not the argument `level`, so the caller
        // must set it before building. Stored 7 and current 7 give true; stored 20 and current 4
        // give false.
        if (BaseMissionChecker* c = checker.Get())
            c->increaseLevel = storedLevel == currentLevel;
        else
            platform::Log::Error("Mission course {}: no checker", name);
    }
    return true;
}

void CourseMissionActivator::CleanUpEnvironment() {
    if (MissionPlatform* course = platform.Get()) platform::GameObject::Destroy(&course->gameObject());
}

}  // namespace game
