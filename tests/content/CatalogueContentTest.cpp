// The shipped catalogue against the shipped car templates: what the garage
// and the vehicle code index by id must line up, every paint must name the
// car's own paintable materials, and every car must drive to its figures.
#include <algorithm>
#include <map>
#include <set>

#include "content/ContentFixture.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/CarTest.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleCustomizer.h"

using namespace content_test;
using game::CarInfo;
using game::CarInforMonitor;
using game::UpgradeKind;

namespace {

// What Build found in one instantiated template. The pointers are not owned here: they point into
// the World that was current when Build ran, so use them only while that World lives. A null root
// means the template did not instantiate; a null controller beside a valid root means the car has
// no VehicleController.
struct BuiltCar {
    platform::GameObject* root = nullptr;
    platform::VehicleController* controller = nullptr;
    std::vector<std::string> refMaterials;
    // Every material name on the car's renderers, with its authored colour.
    std::map<std::string, platform::Color> materials;
};

// Needs a live World, which each caller creates first. If instantiation fails, the car comes back
// empty, so callers assert on root or controller before they go on. A template without a
// VehicleColorSetter leaves refMaterials empty instead of failing here.
BuiltCar Build(const std::string& templateName) {
    BuiltCar car;
    car.root = platform::Content::Instantiate(templateName);
    if (!car.root) return car;
    car.controller = car.root->GetComponent<platform::VehicleController>();
    if (auto* setter = car.root->GetComponent<game::VehicleColorSetter>()) car.refMaterials = setter->refMaterials;
    std::vector<platform::MeshRenderer*> renderers;
    car.root->GetComponentsInChildren(renderers, true);
    // emplace keeps the first entry for a name, so when two renderers share a material name, the
    // colour of the one visited first is the one compared later.
    for (auto* r : renderers)
        for (size_t i = 0; i < r->materialCount(); ++i) car.materials.emplace(r->sharedMaterial(i).name, r->sharedMaterial(i).color);
    return car;
}

// Measures the difference over all channels together, as the length of a vector. The tolerance
// absorbs float rounding but not a real change: one step of an 8-bit channel is 1/255, about
// 0.004, and already fails.
bool Near(const platform::Color& a, const platform::Color& b) { return glm::length(a - b) < 1e-3f; }

}  // namespace

class Catalogue : public ContentTest {
protected:
    void SetUp() override {
        // Must come first: the base clears the asset cache and sets the catalogue instance to
        // null, so the pointers below have to be fetched afterwards.
        ContentTest::SetUp();
        catalogue = CarInforMonitor::Instance();
        cars = platform::Assets::Get<platform::VehicleTemplateList>("cars/CarList");
        wheels = platform::VehicleCustomizer::Models();
    }
    // Any of these three can be null if its content did not load, so each test asserts on the ones
    // it uses before touching them.
    CarInforMonitor* catalogue = nullptr;
    std::shared_ptr<platform::VehicleTemplateList> cars;
    const platform::WheelModelList* wheels = nullptr;
};

// Ties three numberings together: the place in the catalogue, the place in the template list and
// the vehicleId stored on the built car's controller. Moving a car in one list without the others
// breaks the match.
TEST_F(Catalogue, IdsRunFromOneWithATemplateOfTheSameIdForEachCar) {
    ErrorWatch watch;
    ASSERT_NE(catalogue, nullptr);
    ASSERT_NE(cars, nullptr);
    ASSERT_FALSE(catalogue->carInfos.empty());
    // An assert rather than an expect, because the loop indexes both lists with the same i.
    ASSERT_EQ(cars->cars.size(), catalogue->carInfos.size());
    platform::World world;
    for (size_t i = 0; i < catalogue->carInfos.size(); ++i) {
        // Ids count from one and positions from zero, so the car at index 0 has id 1.
        const int id = static_cast<int>(i) + 1;
        EXPECT_EQ(catalogue->carInfos[i].id, id);
        EXPECT_EQ(cars->cars[i].id, id);
        BuiltCar car = Build(cars->cars[i].templateName);
        // Stops the test on a car without a controller, since the next two checks read through the
        // pointer.
        ASSERT_NE(car.controller, nullptr) << cars->cars[i].templateName;
        EXPECT_EQ(car.controller->vehicleId, id) << cars->cars[i].templateName;
        EXPECT_EQ(car.controller->wheelCount(), 4) << cars->cars[i].templateName;
    }
    EXPECT_TRUE(watch.clean()) << watch.Describe();
}

TEST_F(Catalogue, LaddersAndRimsAreWhatTheGarageIndexes) {
    ASSERT_NE(catalogue, nullptr);
    ASSERT_NE(wheels, nullptr);
    for (const CarInfo& c : catalogue->carInfos) {
        SCOPED_TRACE("car " + std::to_string(c.id));
        for (UpgradeKind k : {UpgradeKind::Speed, UpgradeKind::Acceleration, UpgradeKind::Handling, UpgradeKind::Nitro})
            EXPECT_FALSE(c.Ladder(k).empty()) << CarInfo::UpgradeKindName(k);
        ASSERT_FALSE(c.rimInfos.empty());
        // A rim's id is its position plus one, as with the cars, so a gap or a swapped pair fails
        // here.
        for (size_t r = 0; r < c.rimInfos.size(); ++r) EXPECT_EQ(c.rimInfos[r].id, static_cast<int>(r) + 1);
        // A car may offer fewer rims than there are wheel models but not more: with three models,
        // a fourth rim would have no model to show.
        EXPECT_LE(c.rimInfos.size(), wheels->models.size());
        ASSERT_NE(c.FindPaint(1), nullptr) << "paint 1 is the standard look";
    }
    // Checks only that each wheel template can be found; it is not built here.
    for (const auto& m : wheels->models) EXPECT_TRUE(platform::Content::Exists(m.templateName)) << m.templateName;
}

// Works in two steps for each car: the names its VehicleColorSetter lists must be on its
// renderers, then each colour of each paint must use one of those listed names. Together they
// ensure that a paint has something on the car to colour.
TEST_F(Catalogue, EveryPaintNamesTheCarsOwnMaterialsAndPaintOneIsTheAuthoredLook) {
    ASSERT_NE(catalogue, nullptr);
    ASSERT_NE(cars, nullptr);
    platform::World world;
    for (const CarInfo& c : catalogue->carInfos) {
        const platform::VehicleTemplateEntry* entry = cars->Find(c.id);
        ASSERT_NE(entry, nullptr) << c.id;
        BuiltCar car = Build(entry->templateName);
        ASSERT_NE(car.root, nullptr) << entry->templateName;
        EXPECT_FALSE(car.refMaterials.empty()) << entry->templateName << " has no VehicleColorSetter materials";
        for (const std::string& m : car.refMaterials)
            EXPECT_TRUE(car.materials.count(m)) << entry->templateName << ": paintable '" << m << "' is on no renderer";
        for (const auto& paint : c.paintInfos)
            for (const auto& nc : paint.namedColors) {
                // Kept in a variable because the colour comparison below makes sense only for a
                // listed name.
                const bool listed = std::find(car.refMaterials.begin(), car.refMaterials.end(), nc.name) != car.refMaterials.end();
                EXPECT_TRUE(listed) << "car " << c.id << " paint " << paint.id << ": '" << nc.name
                                    << "' is not a paintable material of " << entry->templateName;
                // Only paint 1 has to match the template; the others exist to differ. The count
                // check also keeps operator[] below from inserting a default colour for a name
                // that is on no renderer.
                if (paint.id == 1 && listed && car.materials.count(nc.name)) {
                    EXPECT_TRUE(Near(car.materials[nc.name], nc.color))
                        << "car " << c.id << ": paint 1 colour of '" << nc.name << "' differs from the template's";
                }
            }
    }
}

TEST_F(Catalogue, TemplatesStartAtStepZeroAndClassesRiseInPriceAndSpeed) {
    ASSERT_NE(catalogue, nullptr);
    ASSERT_NE(cars, nullptr);
    platform::World world;
    bool haveS = false;
    for (const CarInfo& c : catalogue->carInfos) {
        SCOPED_TRACE("car " + std::to_string(c.id));
        haveS |= c.carType == game::CarType::S;
        BuiltCar car = Build(cars->Find(c.id)->templateName);
        ASSERT_NE(car.controller, nullptr);
        // The tuning written in the template has to equal the first step of each ladder, so a car
        // without upgrades drives the same whichever of the two is read.
        const platform::VehicleTuning& t = car.controller->tuning;
        EXPECT_FLOAT_EQ(t.maxSpeed, c.speeds.front().value);
        EXPECT_FLOAT_EQ(t.acceleration, c.accelerateions.front().value);
        EXPECT_FLOAT_EQ(t.steerAngle, c.handlings.front().value);
        EXPECT_FLOAT_EQ(t.nitroCapacity, c.nitros.front().value);
        // Compares each pair whose classes differ, not just neighbours, so the dearest car of one
        // class must still cost less than the cheapest of the next, and likewise for speed. Cars
        // of the same class are not compared.
        for (const CarInfo& other : catalogue->carInfos)
            if (static_cast<int>(c.carType) < static_cast<int>(other.carType)) {
                EXPECT_LT(c.price, other.price) << "car " << other.id;
                EXPECT_LT(c.speeds.front().value, other.speeds.front().value) << "car " << other.id;
            }
    }
    EXPECT_TRUE(haveS);
}

// Top speed within 5% of its setting and a handbrake turn that slides, for
// every car in the list (each measured in a world of its own).
TEST_F(Catalogue, EveryCarDrivesToItsFigures) {
    ASSERT_NE(cars, nullptr);
    for (const auto& entry : cars->cars) {
        // The car is passed by its id as text, not by its template name.
        const platform::CarTestResult r = platform::MeasureCar(std::to_string(entry.id));
        // The figures below are worth reading only when the measurement succeeded, so a failure
        // ends the test here.
        ASSERT_TRUE(r.ok) << entry.templateName;
        EXPECT_TRUE(r.topSpeedOnTarget()) << entry.templateName << ": " << r.topSpeed << " km/h of " << r.maxSpeedSetting;
        EXPECT_TRUE(r.driftOnTarget()) << entry.templateName << ": slid for " << r.turnSlipTime << " s";
        EXPECT_GT(r.zeroTo100, 0.f) << entry.templateName << " never reached 100 km/h";
    }
}
