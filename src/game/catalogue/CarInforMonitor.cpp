/*
 * Keeps one shared car catalogue, looks cars up in it, prices repairs by car class and checks the
 * records after loading. Instance() fills the kept slot on demand, and SetInstance() swaps the
 * same slot. GetRepairCost() turns an id into a class and leaves the sum to the static
 * RepairCost(), which needs no catalogue. OnLoaded() only reports what breaks the id and ladder
 * rules.
 */
#include "game/catalogue/CarInforMonitor.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "platform/core/Log.h"

namespace game {
namespace {

// A function-local static is built on first use, so the slot is ready even for a caller that runs
// during static initialisation.
std::shared_ptr<CarInforMonitor>& Kept() {
    static std::shared_ptr<CarInforMonitor> kept;
    return kept;
}

struct RepairRate {
    int perPoint;
    int fixed;
};
// Indexed by CarType.
constexpr RepairRate kRepairRates[] = {{15, 500}, {20, 975}, {30, 1500}, {45, 3000}};

}  // namespace

TARMAQ_REGISTER_ASSET(game::CarInforMonitor);

CarInforMonitor* CarInforMonitor::Instance() {
    auto& kept = Kept();
    if (!kept) {
        kept = platform::Assets::Get<CarInforMonitor>(kAssetName);
        // The asset cache remembers failures; the catalogue asks again next time.
        if (!kept) platform::Assets::Forget(kAssetName);
    }
    return kept.get();
}

// Raw pointers taken earlier from Instance() stay valid only while something else still owns the
// old catalogue.
void CarInforMonitor::SetInstance(std::shared_ptr<CarInforMonitor> catalogue) { Kept() = std::move(catalogue); }

// The result points into carInfos, so it must not outlive the catalogue or a change to that
// vector.
const CarInfo* CarInforMonitor::FindCar(int id) const {
    for (const CarInfo& c : carInfos)
        if (c.id == id) return &c;
    return nullptr;
}

// Missing points times the class rate, plus a fixed charge. Class B at 62.7 health counts as 62:
// 20 * 38 + 975 = 1735. At full health the fixed 975 remains.
int CarInforMonitor::RepairCost(CarType carType, float curentHP) {
    const int type = static_cast<int>(carType);
    // The class indexes kRepairRates directly, so a value outside the four rows must stop here.
    if (type < 0 || type > 3) return 0;
    // Health is whole points; a fraction of a point is not charged.
    const int h = std::clamp(static_cast<int>(std::trunc(curentHP)), 0, 100);
    const RepairRate& r = kRepairRates[type];
    return r.perPoint * (100 - h) + r.fixed;
}

int CarInforMonitor::GetRepairCost(int id, float curentHP) const {
    const CarInfo* car = FindCar(id);
    if (!car) {
        platform::Log::Error("Repair cost: car {} is not in the catalogue", id);
        return 0;
    }
    return RepairCost(car->carType, curentHP);
}

void CarInforMonitor::Reflect(platform::FieldVisitor& v) { v.Field("carInfos", carInfos); }

// Violations are logged and the records stay as they are, so later code can still meet a bad one.
// An empty car list logs nothing.
void CarInforMonitor::OnLoaded() {
    const std::string file = assetName().empty() ? std::string("CarInforMonitor") : assetName() + ".json";
    auto fail = [&](size_t car, const std::string& where, const std::string& what) {
        platform::Log::Error("{}: /carInfos/{}{}: {}", file, car, where, what);
    };
    for (size_t i = 0; i < carInfos.size(); ++i) {
        const CarInfo& c = carInfos[i];
        if (c.id != static_cast<int>(i) + 1)
            fail(i, "/id", "expected " + std::to_string(i + 1) + " (cars are listed by id from 1), found " +
                               std::to_string(c.id));
        const int type = static_cast<int>(c.carType);
        if (type < 0 || type > 3) fail(i, "/carType", "expected 0..3, found " + std::to_string(type));
        for (UpgradeKind k : {UpgradeKind::Speed, UpgradeKind::Acceleration, UpgradeKind::Handling, UpgradeKind::Nitro})
            if (c.Ladder(k).empty()) {
                const char* field = k == UpgradeKind::Speed          ? "speeds"
                                    : k == UpgradeKind::Acceleration ? "accelerateions"
                                    : k == UpgradeKind::Handling     ? "handlings"
                                                                     : "nitros";
                fail(i, std::string("/") + field, "a ladder needs at least one step");
            }
        for (size_t r = 0; r < c.rimInfos.size(); ++r)
            if (c.rimInfos[r].id != static_cast<int>(r) + 1)
                fail(i, "/rimInfos/" + std::to_string(r) + "/id",
                     "expected " + std::to_string(r + 1) + ", found " + std::to_string(c.rimInfos[r].id));
        if (c.rimInfos.empty()) fail(i, "/rimInfos", "rim 1 is every car's standard rim and must be listed");
        // Paint ids may come in any order but must be unique and include 1, while a rim's id must
        // equal its position plus one.
        std::set<int> paints;
        for (size_t p = 0; p < c.paintInfos.size(); ++p)
            if (!paints.insert(c.paintInfos[p].id).second)
                fail(i, "/paintInfos/" + std::to_string(p) + "/id",
                     "paint id " + std::to_string(c.paintInfos[p].id) + " is listed twice");
        if (!paints.count(1)) fail(i, "/paintInfos", "paint 1 is every car's standard paint and must be listed");
    }
}

}  // namespace game
