/*
 * Builds a settings screen from JSON and checks the resulting objects through their public
 * getters. One document feeds every check: out-of-range values are clamped, enum numbers become
 * fill and alignment modes, and paths become pointers to other objects. The fixture fixes the
 * screen at 1920 x 1080, equal to the authored reference resolution, so canvas units and pixels
 * coincide in the rect checks.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "UITestScene.h"
#include "platform/content/Content.h"
#include "platform/core/Log.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace platform {
namespace {

using test::UITest;

class UIContent : public UITest {};

TEST_F(UIContent, AuthoredWidgetsLoadWithTheirReferencesAndRules) {
    const auto doc = nlohmann::json::parse(R"({ "objects": [
      { "name": "Settings", "components": [
          { "type": "Canvas", "sortingOrder": 3 },
          { "type": "CanvasScaler", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5 },
          { "type": "CanvasGroup", "alpha": 1.5, "interactable": false },
          { "type": "ToggleGroup" } ],
        "children": [
          { "name": "Sensitivity", "components": [
              { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                "anchoredPosition": [0, -40], "sizeDelta": [-100, 60] },
              { "type": "Image", "color": "#20202080" },
              { "type": "Slider", "minValue": 0.5, "maxValue": 1, "value": 3, "fillRect": "Settings/Sensitivity/Fill" } ],
            "children": [ { "name": "Fill", "components": [ { "type": "RectTransform" },
                { "type": "Image", "fillMethod": 2, "fillAmount": 0.4 } ] } ] },
          { "name": "UI", "components": [ { "type": "Image" },
              { "type": "Toggle", "isOn": true, "group": "Settings" } ] },
          { "name": "Wheel", "components": [ { "type": "Image" },
              { "type": "Toggle", "isOn": true, "group": "Settings" } ] },
          { "name": "Title", "components": [ { "type": "Label", "text": "Settings", "alignment": 4, "bold": true } ] }
        ] } ] })");
    // Has to be alive before the scene is built, since it is the errors logged during the build
    // that are counted.
    LogCapture log;
    ASSERT_TRUE(Content::BuildScene(doc, "scenes/Test.json"));
    EXPECT_EQ(log.CountErrors(), 0);

    GameObject* root = GameObject::Find("Settings");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetComponent<Canvas>()->sortingOrder(), 3);
    // Authored as 1.5 and limited to full opacity.
    EXPECT_FLOAT_EQ(root->GetComponent<CanvasGroup>()->alpha(), 1.f);

    Transform& t = root->transform();
    auto* slider = t.Find("Sensitivity")->gameObject().GetComponent<Slider>();
    EXPECT_FLOAT_EQ(slider->value(), 1.f) << "an authored value outside the range is pulled in";
    EXPECT_FALSE(slider->IsInteractable()) << "the canvas group above says no";
    // The authored path starts at the root's own name, while Find here starts below the root, so
    // both spellings must lead to the same rect. The target is a child that the document lists
    // after the slider naming it.
    ASSERT_EQ(slider->fillRect(), t.Find("Sensitivity/Fill")->gameObject().GetComponent<RectTransform>());
    // The clamped value 1 is the top of the range 0.5 to 1, so (1 - 0.5) / (1 - 0.5) = 1 puts the
    // right anchor at the full width.
    EXPECT_FLOAT_EQ(slider->fillRect()->anchorMax().x, 1.f);
    const UIRect box = slider->GetComponent<RectTransform>()->screenRect();
    // The anchors span the parent's width, so the size is relative to it: 1920 - 100 = 1820.
    EXPECT_NEAR(box.width, 1820.f, 1e-3f);
    // With anchor and pivot both on the top edge, the offset of -40 puts the top at 1080 - 40 =
    // 1040.
    EXPECT_NEAR(box.y + box.height, 1040.f, 1e-3f);

    auto* fill = t.Find("Sensitivity/Fill")->gameObject().GetComponent<Image>();
    EXPECT_EQ(fill->fillMethod(), FillMethod::Radial360);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.4f);
    // The last hex pair is alpha: 80 is 128 of 255.
    EXPECT_FLOAT_EQ(t.Find("Sensitivity")->gameObject().GetComponent<Image>()->color().w, 128.f / 255.f);

    auto* ui = t.Find("UI")->gameObject().GetComponent<Toggle>();
    auto* wheel = t.Find("Wheel")->gameObject().GetComponent<Toggle>();
    EXPECT_EQ(ui->group(), root->GetComponent<ToggleGroup>());
    // Only the difference is checked, so the test leaves open which of the two toggles stays on.
    EXPECT_NE(ui->isOn(), wheel->isOn()) << "two authored on: the group keeps one";

    auto* title = t.Find("Title")->gameObject().GetComponent<Label>();
    EXPECT_EQ(title->text(), "Settings");
    EXPECT_EQ(title->alignment(), TextAnchor::MiddleCenter);
    EXPECT_NE(title->GetComponent<RectTransform>(), nullptr) << "a graphic brings its own rect";
}

}  // namespace
}  // namespace platform
