/*
 * Checks that changing wheels swaps the models and radii on a car and that colour sets reach
 * materials by name. The wheel test counts visible spokes through a helper; the colour test reads
 * the shared materials of two body parts, then adds a component that takes the colour set over
 * from them. Both also try a request that must change nothing.
 */
#include "VehicleFixture.h"
#include "platform/vehicle/VehicleCustomizer.h"

namespace vehicle_test {

namespace {
// Skips inactive models, so just the wheel on show is counted. Comparing rfind at position 0 with
// 0 is a test for names that begin with "Spoke".
int ActiveSpokes(Transform& pivot) {
    int n = 0;
    for (Transform* model : pivot.children())
        if (model->gameObject().activeSelf())
            for (Transform* part : model->children()) n += part->gameObject().name().rfind("Spoke", 0) == 0;
    return n;
}

// Keeps the last colour set it was given, so the test can see that the set was passed on to it.
class PaintSetter : public Behaviour, public ColorSetTarget {
public:
    std::vector<MaterialColor> got;
    void ApplyColorSet(const std::vector<MaterialColor>& c) override { got = c; }
};
}  // namespace

TEST_F(VehicleTest, ChangingWheelsSwapsTheModelOnEveryWheelAndFitsTheRadius) {
    VehicleController* car = Car();
    Step();
    ASSERT_NE(VehicleCustomizer::Models(), nullptr);
    ASSERT_GE(VehicleCustomizer::Models()->models.size(), 4u);
    // Starts the wheels from a known radius, which the change must replace with the model's own.
    for (int i = 0; i < car->wheelCount(); ++i) car->SetWheelRadius(i, 0.3f);
    EXPECT_TRUE(VehicleCustomizer::ChangeWheels(*car, 2, true));  // rim 3
    for (int i = 0; i < car->wheelCount(); ++i) {
        EXPECT_FLOAT_EQ(car->wheelRadius(i), VehicleCustomizer::Models()->models[2].radius);
        EXPECT_EQ(ActiveSpokes(*car->wheels[static_cast<size_t>(i)].pivot), 4) << "wheel " << i;
    }
    Step();  // the old models are gone at the end of the frame
    for (auto& w : car->wheels) EXPECT_EQ(w.pivot->childCount(), 1u);
    // A refused index leaves the fitted wheels in place, as the spoke count shows.
    EXPECT_FALSE(VehicleCustomizer::ChangeWheels(*car, 9, true));
    EXPECT_EQ(ActiveSpokes(*car->wheels[0].pivot), 4);
}

TEST_F(VehicleTest, AColourSetRecoloursOnlyTheNamedMaterials) {
    VehicleController* car = Car();
    auto* body = car->transform().Find("Body")->gameObject().GetComponent<MeshRenderer>();
    auto* cabin = car->transform().Find("Cabin")->gameObject().GetComponent<MeshRenderer>();
    const Color trim = cabin->sharedMaterial().color;
    const Color red{0.8f, 0.1f, 0.1f, 1.f}, blue{0.1f, 0.2f, 0.9f, 1.f};
    VehicleCustomizer::SetColorSet(*car, std::vector<MaterialColor>{{"Car01_Body", blue}, {"Car01_Body", red}, {"Nothing", blue}});
    EXPECT_EQ(body->sharedMaterial().color, red);  // the later entry wins
    EXPECT_EQ(cabin->sharedMaterial().color, trim);
    // A name that matches no material leaves the earlier red untouched.
    VehicleCustomizer::SetColorSet(*car, std::vector<MaterialColor>{{"xxx", blue}});
    EXPECT_EQ(body->sharedMaterial().color, red);

    // A car with its own paint setter gets the set instead.
    auto* setter = car->gameObject().AddComponent<PaintSetter>();
    VehicleCustomizer::SetColorSet(*car, std::vector<MaterialColor>{{"Car01_Body", blue}});
    ASSERT_EQ(setter->got.size(), 1u);
    EXPECT_EQ(setter->got[0].name, "Car01_Body");
    // The set went to the setter alone, so the body material keeps its red.
    EXPECT_EQ(body->sharedMaterial().color, red);
}

}  // namespace vehicle_test
