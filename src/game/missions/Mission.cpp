/*
 * Works out the payouts from the reward fields, names the stored fields for content loading, and
 * makes each behaviour hook throw.
 */
#include "game/missions/Mission.h"

#include "platform/content/FieldVisitor.h"

namespace game {
namespace {

int32_t Wrap(uint32_t v) { return static_cast<int32_t>(v); }

[[noreturn]] void NotImplemented(const char* what) {
    throw NotImplementedError(std::string("Mission::") + what + " is not implemented");
}

}  // namespace

// Added as unsigned because signed overflow is undefined in C++, while unsigned sums wrap. With
// the defaults, 100 + 40 gives 140, and AfterTotal turns that into 2 * 140 = 280.
int32_t Mission::Total() const { return Wrap(static_cast<uint32_t>(reward) + static_cast<uint32_t>(bonus)); }

int32_t Mission::AfterTotal() const {
    return Wrap(static_cast<uint32_t>(multiply) * static_cast<uint32_t>(Total()));
}

void Mission::Active() { NotImplemented("Active"); }
void Mission::Deactive() { NotImplemented("Deactive"); }
void Mission::Execute() { NotImplemented("Execute"); }
bool Mission::IsMissionCompleted() { NotImplemented("IsMissionCompleted"); }

void Mission::Reflect(platform::FieldVisitor& v) {
    v.Field("id", id);
    v.Field("missionName", missionName);
    v.Field("missionDescription", missionDescription);
    v.Field("reward", reward);
    v.Field("bonus", bonus);
    v.Field("multiply", multiply);
}

}  // namespace game
