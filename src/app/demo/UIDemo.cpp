/*
 * Builds a sample HUD of fixed widgets and returns its canvas object. BuildUIDemo puts the canvas
 * and its scaler on the root, then adds one group of widgets at a time. Rect places a child of
 * fixed size at an anchor, while Fill and Text stretch a child over its parent, so a panel's size
 * also sets that of its fill and caption. Widgets with moving parts are given those parts after
 * they are created.
 */
#include "app/demo/UIDemo.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace app {

using namespace platform;

namespace {
const Color kPanel(0.08f, 0.1f, 0.14f, 0.8f);
const Color kAccent(1.f, 0.76f, 0.2f, 1.f);

// Anchors run from (0, 0) at the bottom left to (1, 1) at the top right, so a panel at the top
// needs a negative y offset to move inwards.
RectTransform* Rect(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
    auto* rt = CreateUIObject(name, parent)->GetComponent<RectTransform>();
    rt->AnchorAt(anchor, pos, size);
    return rt;
}

Image* Fill(GameObject* parent, const std::string& name, Color c, float inset = 0.f) {
    auto* rt = CreateUIObject(name, parent)->GetComponent<RectTransform>();
    rt->Stretch(inset);
    auto* img = rt->gameObject().AddComponent<Image>();
    img->SetColor(c);
    return img;
}

// The label covers its whole parent, so it is taken out of raycasts; otherwise it could catch the
// presses meant for the button or toggle under it.
Label* Text(GameObject* parent, const std::string& text, float size, TextAnchor align, bool bold = false) {
    auto* rt = CreateUIObject("Text", parent)->GetComponent<RectTransform>();
    rt->Stretch();
    auto* l = rt->gameObject().AddComponent<Label>();
    l->SetText(text);
    l->SetFontSize(size);
    l->SetAlignment(align);
    l->SetBold(bold);
    l->SetRaycastTarget(false);
    return l;
}
}  // namespace

GameObject* BuildUIDemo() {
    GameObject* root = CreateUIObject("DemoHUD");
    root->AddComponent<Canvas>();
    auto* scaler = root->AddComponent<CanvasScaler>();
    // The offsets and sizes below are in units of this resolution, not in screen pixels.
    scaler->SetReferenceResolution({1280.f, 720.f});

    // Money, top left.
    RectTransform* money = Rect(root, "Money", {0.f, 1.f}, {24.f, -24.f}, {300.f, 72.f});
    money->gameObject().AddComponent<Image>()->SetColor(kPanel);
    Label* cash = Text(&money->gameObject(), "$ 12,450", 40.f, TextAnchor::MiddleCenter, true);
    cash->SetColor(kAccent);

    // Drive button, bottom centre.
    RectTransform* drive = Rect(root, "Drive", {0.5f, 0.f}, {0.f, 32.f}, {260.f, 76.f});
    drive->gameObject().AddComponent<Image>()->SetColor({0.15f, 0.62f, 0.3f, 1.f});
    drive->gameObject().AddComponent<Button>();
    Text(&drive->gameObject(), "DRIVE", 34.f, TextAnchor::MiddleCenter, true);

    // Music volume, top right.
    RectTransform* music = Rect(root, "Music", {1.f, 1.f}, {-24.f, -24.f}, {320.f, 72.f});
    music->gameObject().AddComponent<Image>()->SetColor(kPanel);
    RectTransform* caption = Rect(&music->gameObject(), "Caption", {0.f, 1.f}, {14.f, -6.f}, {200.f, 26.f});
    caption->gameObject().AddComponent<Label>()->SetText("Music");
    caption->gameObject().GetComponent<Label>()->SetFontSize(20.f);
    RectTransform* track = Rect(&music->gameObject(), "Track", {0.5f, 0.f}, {0.f, 14.f}, {280.f, 12.f});
    track->gameObject().AddComponent<Image>()->SetColor({0.3f, 0.32f, 0.36f, 1.f});
    auto* slider = track->gameObject().AddComponent<Slider>();
    Image* fill = Fill(&track->gameObject(), "Fill", kAccent);
    RectTransform* handle = Rect(&track->gameObject(), "Handle", {0.f, 0.5f}, {0.f, 0.f}, {22.f, 22.f});
    // A centred pivot puts the middle of the handle, not its edge, on the point that marks the
    // value.
    handle->SetPivot({0.5f, 0.5f});
    handle->gameObject().AddComponent<Image>()->SetColor({1.f, 1.f, 1.f, 1.f});
    slider->SetFillRect(&fill->rectTransform());
    slider->SetHandleRect(handle);
    // Set after the fill and handle are attached, so the slider already has both when the value
    // arrives.
    slider->SetValue(0.65f);

    // Nitro gauge, bottom right.
    RectTransform* gauge = Rect(root, "Nitro", {1.f, 0.f}, {-32.f, 32.f}, {120.f, 120.f});
    gauge->gameObject().AddComponent<Image>()->SetColor(kPanel);
    Image* ring = Fill(&gauge->gameObject(), "Charge", {0.25f, 0.7f, 1.f, 1.f}, 8.f);
    // With a radial fill the amount is a share of the full turn: 0.7 covers 252 degrees.
    ring->SetFillMethod(FillMethod::Radial360);
    ring->SetFillOrigin(2);
    ring->SetFillAmount(0.7f);
    Text(&gauge->gameObject(), "NOS", 28.f, TextAnchor::MiddleCenter, true);

    // Control scheme, bottom left.
    RectTransform* scheme = Rect(root, "Scheme", {0.f, 0.f}, {24.f, 32.f}, {300.f, 64.f});
    auto* group = scheme->gameObject().AddComponent<ToggleGroup>();
    const char* names[] = {"Buttons", "Wheel"};
    for (int i = 0; i < 2; ++i) {
        // Steps of 155 with a width of 145 leave a gap of 10, and the two toggles end at 300, the
        // full width of the parent.
        RectTransform* t = Rect(&scheme->gameObject(), names[i], {0.f, 0.5f}, {155.f * float(i), 0.f}, {145.f, 56.f});
        t->SetPivot({0.f, 0.5f});
        t->gameObject().AddComponent<Image>()->SetColor(kPanel);
        Image* on = Fill(&t->gameObject(), "On", {0.15f, 0.45f, 0.85f, 1.f}, 4.f);
        auto* toggle = t->gameObject().AddComponent<Toggle>();
        toggle->SetGraphic(on);
        toggle->SetGroup(group);
        // Each toggle joins the group before its state is set; the first one, "Buttons", starts
        // on.
        toggle->SetIsOn(i == 0);
        Text(&t->gameObject(), names[i], 22.f, TextAnchor::MiddleCenter);
    }
    return root;
}

}  // namespace app
