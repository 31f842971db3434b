#pragma once
// One car of the catalogue: class, price, what can be bought for it and its
// four upgrade ladders. Ownership is not part of the catalogue: IsUnlocked
// reads and writes the saved progress.
#include <string>
#include <vector>

#include "game/catalogue/CarType.h"
#include "game/catalogue/PairValue.h"
#include "game/catalogue/PaintInfo.h"
#include "game/catalogue/RimInfo.h"

namespace game {

enum class UpgradeKind { Speed, Acceleration, Handling, Nitro };

class CarInfo : public PersistantInfo {
public:
    CarType carType = CarType::C;
    std::vector<RimInfo> rimInfos;
    std::vector<PaintInfo> paintInfos;
    std::vector<PairValue> speeds;
    std::vector<PairValue> accelerateions;
    std::vector<PairValue> handlings;
    std::vector<PairValue> nitros;

    bool IsUnlocked() const override;
    void SetIsUnlocked(bool value) override;

    // The number of upgrade purchases that exist: every step but the four free ones.
    int MaxStage() const;
    const std::vector<PairValue>& Ladder(UpgradeKind kind) const;
    // First record with that id, or null.
    const RimInfo* FindRim(int rimId) const;
    const PaintInfo* FindPaint(int paintId) const;

    // "C", "B", "A", "S"; empty for any other value.
    static std::string GetCarTypeLabel(CarType carType);
    static const char* UpgradeKindName(UpgradeKind kind);

    // Where vehicle ownership is kept. The saved progress installs itself
    // when it loads; without it the in-memory flag of the base is used.
    using OwnershipGet = bool (*)(int vehicleId);
    using OwnershipSet = void (*)(int vehicleId, bool isUnlocked);
    static void SetOwnershipStore(OwnershipGet get, OwnershipSet set);

    void Reflect(platform::FieldVisitor& v) override;
};

}  // namespace game
