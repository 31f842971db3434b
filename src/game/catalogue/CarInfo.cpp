/*
 * Answers questions about one catalogue car: whether it is owned, which upgrade steps it has, and
 * which rims and paints can be bought. Ownership goes through a pair of function pointers shared
 * by all cars, falling back to the flag in the base class while they are null. The rest reads the
 * lists that Reflect fills.
 */
#include "game/catalogue/CarInfo.h"

namespace game {
namespace {
CarInfo::OwnershipGet g_get = nullptr;
CarInfo::OwnershipSet g_set = nullptr;
}  // namespace

// Install both or neither: reads and writes choose their fallback separately, so with only one set
// a written value would not be read back.
void CarInfo::SetOwnershipStore(OwnershipGet get, OwnershipSet set) {
    g_get = get;
    g_set = set;
}

bool CarInfo::IsUnlocked() const { return g_get ? g_get(id) : PersistantInfo::IsUnlocked(); }

void CarInfo::SetIsUnlocked(bool value) {
    if (g_set)
        g_set(id, value);
    else
        PersistantInfo::SetIsUnlocked(value);
}

// A ladder of n steps has n - 1 purchases, hence one off for each of the four: four ladders of 5
// steps give 20 - 4 = 16. This counts on no ladder being empty.
int CarInfo::MaxStage() const {
    return static_cast<int>(speeds.size() + accelerateions.size() + handlings.size() + nitros.size()) - 4;
}

const std::vector<PairValue>& CarInfo::Ladder(UpgradeKind kind) const {
    switch (kind) {
        case UpgradeKind::Speed: return speeds;
        case UpgradeKind::Acceleration: return accelerateions;
        case UpgradeKind::Handling: return handlings;
        case UpgradeKind::Nitro: break;
    }
    return nitros;
}

// The pointer leads into rimInfos and is good only until that list changes.
const RimInfo* CarInfo::FindRim(int rimId) const {
    for (const RimInfo& r : rimInfos)
        if (r.id == rimId) return &r;
    return nullptr;
}

const PaintInfo* CarInfo::FindPaint(int paintId) const {
    for (const PaintInfo& p : paintInfos)
        if (p.id == paintId) return &p;
    return nullptr;
}

std::string CarInfo::GetCarTypeLabel(CarType carType) {
    // The switch is on the number because a loaded document can hold a value outside the enum.
    switch (static_cast<int>(carType)) {
        case 0: return "C";
        case 1: return "B";
        case 2: return "A";
        case 3: return "S";
        default: return "";
    }
}

const char* CarInfo::UpgradeKindName(UpgradeKind kind) {
    switch (kind) {
        case UpgradeKind::Speed: return "speed";
        case UpgradeKind::Acceleration: return "acceleration";
        case UpgradeKind::Handling: return "handling";
        case UpgradeKind::Nitro: break;
    }
    return "nitro";
}

void CarInfo::Reflect(platform::FieldVisitor& v) {
    // The base fields come first. The names below are the document's keys, so their spelling must
    // match it.
    PersistantInfo::Reflect(v);
    v.Field("carType", carType);
    v.Field("rimInfos", rimInfos);
    v.Field("paintInfos", paintInfos);
    v.Field("speeds", speeds);
    v.Field("accelerateions", accelerateions);
    v.Field("handlings", handlings);
    v.Field("nitros", nitros);
}

}  // namespace game
