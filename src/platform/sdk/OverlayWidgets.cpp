/*
 * Builds screens in code out of a few layers: a scaled canvas, rects placed or stretched inside a
 * parent, and an image, label or button added to them. Text and Choice are put together from the
 * simpler helpers, so a change to Fill, Rect, Paint or Press reaches them too. The returned
 * pointers are for later updates by the screen that asked for the widget.
 */
#include "platform/sdk/OverlayWidgets.h"

#include <utility>

#include "platform/sdk/ServiceOverlay.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace platform::overlay {

GameObject* MakeCanvas(const char* name, int sortingOrder) {
    GameObject* go = CreateUIObject(name);
    go->AddComponent<Canvas>()->SetSortingOrder(sortingOrder);
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution({1920.f, 1080.f});
    // Weighs width and height equally when the window is not 16:9.
    scaler->SetMatchWidthOrHeight(0.5f);
    return go;
}

GameObject* Rect(const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject* go = CreateUIObject(name, &parent->transform());
    go->GetComponent<RectTransform>()->AnchorAt(anchor, pos, size);
    return go;
}

GameObject* Fill(const char* name, GameObject* parent, float inset) {
    GameObject* go = CreateUIObject(name, &parent->transform());
    go->GetComponent<RectTransform>()->Stretch(inset);
    return go;
}

Image* Paint(GameObject* go, const Color& c, bool blocksPointer) {
    auto* img = go->AddComponent<Image>();
    img->SetColor(c);
    img->SetRaycastTarget(blocksPointer);
    return img;
}

Label* Text(GameObject* parent, const char* name, const char* text, float size, const Color& c, bool bold,
            float inset) {
    auto* label = Fill(name, parent, inset)->AddComponent<Label>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(c);
    label->SetBold(bold);
    label->SetAlignment(TextAnchor::MiddleCenter);
    // The label lies over the box it captions; taking no pointer, it leaves the press to that box.
    label->SetRaycastTarget(false);
    return label;
}

Label* Text(GameObject* parent, const char* name, const char* text, float size, const Color& c, bool bold,
            Vec2 offsetMin, Vec2 offsetMax) {
    // Without an inset this picks the float overload, which stretches the label over the whole
    // parent; the offsets below then replace those edges.
    Label* label = Text(parent, name, text, size, c, bold);
    auto* rect = label->gameObject().GetComponent<RectTransform>();
    rect->SetOffsetMin(offsetMin);
    rect->SetOffsetMax(offsetMax);
    return label;
}

OverlayButton* Press(GameObject* go, std::function<void()> fn) {
    auto* b = go->AddComponent<OverlayButton>();
    b->onPress = std::move(fn);
    return b;
}

OverlayButton* Choice(GameObject* dialog, const char* name, const char* caption, Vec2 pos, Vec2 size,
                      const Color& fill, const Color& ink, std::function<void()> fn) {
    GameObject* go = Rect(name, dialog, {0.5f, 0.f}, pos, size);
    // With the pivot at the bottom middle, `pos` is where the box stands: y 50 and height 110
    // cover 50 to 160 above the dialog's bottom edge.
    go->GetComponent<RectTransform>()->SetPivot({0.5f, 0.f});
    Paint(go, fill);
    Text(go, "Label", caption, 40.f, ink, true);
    return Press(go, std::move(fn));
}

}  // namespace platform::overlay
