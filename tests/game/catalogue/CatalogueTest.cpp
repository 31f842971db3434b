/*
 * Checks the car catalogue: repair prices, loading, unlock state, lookups by id and the errors
 * logged for a malformed document. The tests work on one shared CarInforMonitor reached through
 * Instance(), which loads it on demand and keeps it once loaded. A test that needs a fresh read or
 * an altered catalogue swaps it with SetInstance first. LogCapture has to exist before the call
 * whose errors are checked.
 */
#include <gtest/gtest.h>

#include "game/catalogue/CarInforMonitor.h"
#include "game/progress/UserProgress.h"
#include "game/support/GameTestSupport.h"
#include "platform/core/Log.h"

using namespace game;
using platform::LogCapture;

namespace {

class CatalogueTest : public test::ProgressTest {};

// The steps are left at their defaults, since MaxStage depends only on how long each ladder is.
CarInfo CarWithLadders(size_t speeds, size_t accelerations, size_t handlings, size_t nitros) {
    CarInfo c;
    c.speeds.resize(speeds);
    c.accelerateions.resize(accelerations);
    c.handlings.resize(handlings);
    c.nitros.resize(nitros);
    return c;
}

}  // namespace

TEST_F(CatalogueTest, RepairCostFollowsTheClassTable) {
    struct Case {
        CarType type;
        float hp;
        int cost;
    };
    // The cost is a base for the class plus a rate for each missing health point, with part points
    // rounded up. The rates are 15, 20, 30 and 45 for C, B, A and S. Class B at 62.9 lacks 37.1,
    // counted as 38, so 38 * 20 + 975 = 1735; class S at 99.99 still pays for one point, 3000 +
    // 45. A value outside the four classes costs 0.
    const Case cases[] = {
        {CarType::C, 0.f, 2000},    {CarType::C, 100.f, 500},  {CarType::B, 0.f, 2975},
        {CarType::B, 100.f, 975},   {CarType::A, 0.f, 4500},   {CarType::A, 100.f, 1500},
        {CarType::S, 0.f, 7500},    {CarType::S, 100.f, 3000}, {CarType::B, 62.9f, 20 * 38 + 975},
        {CarType::S, 99.99f, 3045}, {static_cast<CarType>(4), 10.f, 0}, {static_cast<CarType>(-1), 10.f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "class " << static_cast<int>(c.type) << " hp " << c.hp);
        EXPECT_EQ(CarInforMonitor::RepairCost(c.type, c.hp), c.cost);
    }
    // By id, through the catalogue (car 2 is class B).
    EXPECT_EQ(CarInforMonitor::Instance()->GetRepairCost(2, 62.9f), 1735);
    LogCapture log;
    EXPECT_EQ(CarInforMonitor::Instance()->GetRepairCost(9, 50.f), 0);
    EXPECT_TRUE(log.HasError("Repair cost: car 9 is not in the catalogue"));
}

TEST_F(CatalogueTest, ACatalogueThatFailedToLoadIsReadAgainOnTheNextCall) {
    test::ContentDir content("catalogue-retry");  // no catalogue in it yet
    // Drops the loaded instance, so the next Instance() call has to read from the empty content
    // directory.
    CarInforMonitor::SetInstance(nullptr);
    {
        LogCapture log;
        EXPECT_EQ(CarInforMonitor::Instance(), nullptr);
        EXPECT_EQ(CarInforMonitor::Instance(), nullptr);
    }
    content.Write(std::string(CarInforMonitor::kAssetName) + ".json", test::SmallCatalogue().dump());
    CarInforMonitor* catalogue = CarInforMonitor::Instance();
    ASSERT_NE(catalogue, nullptr);
    EXPECT_EQ(catalogue->carInfos.size(), 2u);
    // The file is now unreadable as JSON, so getting the same pointer back shows that a loaded
    // catalogue is not read again.
    content.Write(std::string(CarInforMonitor::kAssetName) + ".json", "{ broken");
    EXPECT_EQ(CarInforMonitor::Instance(), catalogue);  // once loaded, kept
}

TEST_F(CatalogueTest, ClassLabels) {
    EXPECT_EQ(CarInfo::GetCarTypeLabel(CarType::C), "C");
    EXPECT_EQ(CarInfo::GetCarTypeLabel(CarType::B), "B");
    EXPECT_EQ(CarInfo::GetCarTypeLabel(CarType::A), "A");
    EXPECT_EQ(CarInfo::GetCarTypeLabel(CarType::S), "S");
    EXPECT_EQ(CarInfo::GetCarTypeLabel(static_cast<CarType>(4)), "");
}

TEST_F(CatalogueTest, MaxStageCountsEveryPurchasableStep) {
    // The first step of each ladder is what the car comes with, so a ladder of n steps has n - 1
    // to buy: 3 + 2 + 2 + 1 = 8. Four ladders of one step leave nothing to buy.
    EXPECT_EQ(CarWithLadders(4, 3, 3, 2).MaxStage(), 8);
    EXPECT_EQ(CarWithLadders(1, 1, 1, 1).MaxStage(), 0);
}

TEST_F(CatalogueTest, CarOwnershipIsTheSavedProgress) {
    const CarInforMonitor& cat = *CarInforMonitor::Instance();
    EXPECT_TRUE(cat.FindCar(1)->IsUnlocked());
    EXPECT_FALSE(cat.FindCar(2)->IsUnlocked());
    // FindCar hands out a const record, hence the cast. The setter's effect lands in the saved
    // progress, where UserProgress sees it at once.
    const_cast<CarInfo*>(cat.FindCar(2))->SetIsUnlocked(true);
    EXPECT_TRUE(UserProgress::GetVehicleUnlocked(2));
    // Rims and paints keep the base's in-memory flag.
    RimInfo rim;
    EXPECT_FALSE(rim.IsUnlocked());
    rim.SetIsUnlocked(true);
    EXPECT_TRUE(rim.IsUnlocked());
    // The single key shows that neither the rim's flag nor the check on car 1 wrote anything to
    // the save.
    EXPECT_EQ(Save().Keys(), std::vector<std::string>{"unlock_vehicle_2"});
}

TEST_F(CatalogueTest, RecordDefaultsAndLookups) {
    PaintInfo p;
    EXPECT_EQ(p.moduleName, "name xx");
    EXPECT_EQ(p.price, 99);
    EXPECT_EQ(NamedColor{}.name, "xxx");
    const CarInfo* car = CarInforMonitor::Instance()->FindCar(1);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->FindRim(2)->price, 300);
    EXPECT_EQ(car->FindPaint(2)->price, 200);
    EXPECT_EQ(car->FindRim(3), nullptr);
}

TEST_F(CatalogueTest, BrokenCatalogueIsReportedByFileAndPath) {
    nlohmann::json doc = test::SmallCatalogue();
    // Four separate mistakes are planted. Ids must equal the list index plus one, so the second
    // car and the second rim should both be 2; the paint list given to car 2 holds only paint 2
    // and so lacks the standard one.
    doc["carInfos"][1]["id"] = 5;
    doc["carInfos"][0]["nitros"] = nlohmann::json::array();
    doc["carInfos"][0]["rimInfos"][1]["id"] = 3;
    doc["carInfos"][1]["paintInfos"] = nlohmann::json::array({{{"id", 2}}});
    LogCapture log;
    auto cat = test::CatalogueFrom(doc);
    EXPECT_TRUE(log.HasError("CarInforMonitor: /carInfos/1/id: expected 2 (cars are listed by id from 1), found 5"));
    EXPECT_TRUE(log.HasError("CarInforMonitor: /carInfos/0/nitros: a ladder needs at least one step"));
    EXPECT_TRUE(log.HasError("CarInforMonitor: /carInfos/0/rimInfos/1/id: expected 2, found 3"));
    EXPECT_TRUE(log.HasError("CarInforMonitor: /carInfos/1/paintInfos: paint 1 is every car's standard paint and must be listed"));
    // Exactly four: each mistake is reported once, and none of them stops the checks that follow.
    EXPECT_EQ(log.CountErrors(), 4);
    // An empty ladder is reported, never read.
    CarInforMonitor::SetInstance(cat);
    // Clears the loading errors, so the nitro message below can only come from the read that
    // follows.
    log.Clear();
    EXPECT_FLOAT_EQ(UserProgress::GetVehicleNoS(1), 0.f);
    EXPECT_TRUE(log.HasError("Vehicle 1 has no nitro steps in the catalogue"));
}

// The shipped catalogue keeps the invariants the garage and the cars rely on.
TEST_F(CatalogueTest, ShippedCatalogueLoadsClean) {
    // Both the instance and the asset cache are dropped, so the catalogue is really loaded again
    // while the capture is listening.
    CarInforMonitor::SetInstance(nullptr);
    platform::Assets::ClearCache();
    LogCapture log;
    const CarInforMonitor* cat = CarInforMonitor::Instance();
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(log.CountErrors(), 0);
    // This count has to change together with the shipped catalogue.
    ASSERT_EQ(cat->carInfos.size(), 8u);
    for (const CarInfo& car : cat->carInfos) {
        SCOPED_TRACE(car.id);
        EXPECT_EQ(car.FindRim(1)->price, 0);
        EXPECT_EQ(car.FindPaint(1)->price, 0);
        EXPECT_GT(car.MaxStage(), 0);
        // Material names carry the car's number in two digits, so ids below 10 need the extra
        // zero, as in Car01_Body. Calling rfind with position 0 tests only the start of the name.
        for (const PaintInfo& p : car.paintInfos)
            for (const NamedColor& nc : p.namedColors) EXPECT_EQ(nc.name.rfind(car.id < 10 ? "Car0" : "Car", 0), 0u);
    }
    EXPECT_EQ(cat->FindCar(1)->price, 0);
    EXPECT_EQ(cat, CarInforMonitor::Instance());  // kept after the first use
}
