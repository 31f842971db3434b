/*
 * Turns a fixed table into a tree of UI objects and hands back its root, keeping no state of its
 * own. Each object gets its place, picture and input component here; reading touches is left to
 * TouchDrivingButton and TouchSteeringWheel. The arrows and the wheel are both built over the same
 * corner, because their ApplyScheme methods show the arrows only with the button scheme and the
 * wheel only with the wheel scheme.
 */
#include "platform/input/TouchControls.h"

#include "platform/core/GameObject.h"
#include "platform/input/TouchDrivingButton.h"
#include "platform/input/TouchSteeringWheel.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"

namespace platform {

namespace {
struct Place {
    TouchButton button;
    Vec2 corner;    // of the screen
    // Negative x counts inwards from the right edge: the gas at -40 and 200 wide spans -240 to
    // -40, leaving a gap of 30 to the brake, which ends at -270.
    Vec2 position;  // of the button's own corner nearest to it
    Vec2 size;
    Color color;
};

// Steering on the left thumb, pedals on the right.
constexpr Place kButtons[] = {
    {TouchButton::Left, {0, 0}, {40, 40}, {200, 200}, {1.f, 1.f, 1.f, 0.35f}},
    {TouchButton::Right, {0, 0}, {270, 40}, {200, 200}, {1.f, 1.f, 1.f, 0.35f}},
    {TouchButton::Gas, {1, 0}, {-40, 40}, {200, 280}, {0.3f, 0.9f, 0.4f, 0.45f}},
    {TouchButton::Brake, {1, 0}, {-270, 40}, {200, 200}, {0.95f, 0.3f, 0.25f, 0.45f}},
    {TouchButton::Handbrake, {1, 0}, {-270, 270}, {200, 150}, {1.f, 0.65f, 0.2f, 0.45f}},
    {TouchButton::Nitro, {1, 0}, {-40, 350}, {200, 150}, {0.3f, 0.6f, 1.f, 0.45f}},
};
}  // namespace

// `sortingOrder` counts only when `parent` is null. The canvas made then is the parent of the
// returned root, not the root itself.
GameObject* TouchControls::Build(Transform* parent, int sortingOrder) {
    if (!parent) {
        GameObject* canvas = CreateUIObject("TouchControlsCanvas");
        canvas->AddComponent<Canvas>()->SetSortingOrder(sortingOrder);
        canvas->AddComponent<CanvasScaler>()->SetReferenceResolution({1920.f, 1080.f});
        parent = &canvas->transform();
    }
    GameObject* root = CreateUIObject("TouchControls", parent);
    root->GetComponent<RectTransform>()->Stretch();

    for (const Place& p : kButtons) {
        GameObject* go = CreateUIObject(TouchButtonName(p.button), root);
        go->GetComponent<RectTransform>()->AnchorAt(p.corner, p.position, p.size);
        go->AddComponent<Image>()->SetColor(p.color);
        go->AddComponent<TouchDrivingButton>()->SetControl(p.button);
    }

    GameObject* wheel = CreateUIObject("wheel", root);
    auto* rt = wheel->GetComponent<RectTransform>();
    rt->AnchorAt({0, 0}, {60, 60}, {420, 420});
    // Turned about its hub: the pivot goes to the middle, the rect stays put.
    rt->SetPivot({0.5f, 0.5f});
    // With the pivot in the middle, the position means the hub: margin 60 plus half of 420 gives
    // 270.
    rt->SetAnchoredPosition({60 + 210, 60 + 210});
    auto* image = wheel->AddComponent<Image>();
    image->SetColor({1.f, 1.f, 1.f, 0.4f});
    if (Sprites::Find("SoftCircle")) image->SetSprite("SoftCircle");
    // A mark at the top, so the turn can be seen.
    GameObject* mark = CreateUIObject("mark", wheel);
    mark->GetComponent<RectTransform>()->AnchorAt({0.5f, 1.f}, {0, -10}, {36, 90});
    mark->AddComponent<Image>()->SetColor({1.f, 1.f, 1.f, 0.7f});
    // The mark stays out of raycasts, so it cannot cover the wheel's own image.
    mark->GetComponent<Image>()->SetRaycastTarget(false);
    wheel->AddComponent<TouchSteeringWheel>();
    return root;
}

}  // namespace platform
