/*
 * Shows copies of one scheme's driving controls and turns moves and size changes into a stored
 * layout. Open copies the layout in use from the driving controls, builds the copies if they are
 * not there yet and hands over to Edit, which places them for the scheme. Later moves and resizes
 * go through TryPlace: it puts the copy in its new place, asks Covers whether it overlaps
 * something, and either puts it back or writes layout_ and passes it to the driving controls. An
 * accepted change sets dirty_, and Commit writes the layout to the settings store when that flag
 * is set.
 */
#include "game/ui/settings/TouchLayoutEditor.h"

#include <algorithm>
#include <cmath>

#include "game/ui/settings/StoredSettings.h"
#include "game/ui/settings/TouchLayoutHandle.h"
#include "platform/content/Content.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/input/TouchDrivingButton.h"
#include "platform/input/TouchSteeringWheel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::TouchLayoutEditor);

using platform::ControlScheme;
using platform::RectTransform;
using platform::TouchControl;
using platform::TouchLayout;
using platform::TouchPlacement;
using platform::UIRect;
using platform::Vec2;

namespace {
// Buttons leaves the switch for the last return, so a value that is none of the three also gets a
// caption.
const char* SchemeCaption(ControlScheme s) {
    switch (s) {
        case ControlScheme::SteeringWheel: return "WHEEL";
        case ControlScheme::Tilt: return "TILT";
        case ControlScheme::Buttons: break;
    }
    return "BUTTONS";
}

constexpr platform::Color kPicked{1.f, 0.85f, 0.35f, 1.f};
}  // namespace

void TouchLayoutEditor::Reflect(platform::FieldVisitor& v) {
    v.Field("preview", preview);
    v.Field("title", title);
    v.Field("notice", notice);
    v.Field("buttonsToggle", buttonsToggle);
    v.Field("wheelToggle", wheelToggle);
    v.Field("tiltToggle", tiltToggle);
    v.Field("sizeSlider", sizeSlider);
    v.Field("resetButton", resetButton);
    v.Field("doneButton", doneButton);
    v.Field("controlsTemplate", controlsTemplate);
    v.Field("neighbourTemplates", neighbourTemplates);
}

void TouchLayoutEditor::OnCreate() {
    auto toggle = [this](const platform::Ref<platform::Toggle>& t, ControlScheme s) {
        // Acts on the change to on alone; a toggle going off names no scheme to edit.
        if (t) widgets_.Add(t->onValueChanged.Connect([this, s](bool on) { if (on) Edit(s); }));
    };
    toggle(buttonsToggle, ControlScheme::Buttons);
    toggle(wheelToggle, ControlScheme::SteeringWheel);
    toggle(tiltToggle, ControlScheme::Tilt);
    if (sizeSlider) {
        // The range is set before the handler is connected, so nothing SetRange does to the value
        // can reach Resize.
        sizeSlider->SetRange(TouchLayout::kMinScale, TouchLayout::kMaxScale);
        widgets_.Add(sizeSlider->onValueChanged.Connect([this](float v) {
            // Count stands for no control picked, and the slider then changes nothing.
            if (selected_ == TouchControl::Count) return;
            Resize(selected_, v);
            // No finger lifts from a control here, so the slider commits by itself. After a
            // refused size with nothing else pending, dirty_ is still false and Commit returns at
            // once.
            Commit();
        }));
    }
    if (resetButton) widgets_.Add(resetButton->onClick.Connect([this] { ResetScheme(); }));
    if (doneButton) widgets_.Add(doneButton->onClick.Connect([this] { Close(); }));
}

platform::GameObject* TouchLayoutEditor::BuildInert(const std::string& templateName) {
    // Built while the editor is inactive, so the copies' own behaviours never
    // start: they are pictures to move, not controls that drive.
    platform::GameObject* go = platform::Content::Instantiate(templateName, &preview->transform());
    if (!go) return nullptr;
    std::vector<platform::Behaviour*> behaviours;
    go->GetComponentsInChildren(behaviours, true);
    // Graphics and canvases stay enabled because they are what draws the copy; the other
    // behaviours are switched off.
    for (platform::Behaviour* b : behaviours)
        if (!dynamic_cast<platform::Graphic*>(b) && !dynamic_cast<platform::Canvas*>(b)) b->SetEnabled(false);
    return go;
}

bool TouchLayoutEditor::Build() {
    // The copies are built once and reused by later openings. built_ is set at the very end, so a
    // failed build is tried again on the next Open.
    if (built_) return true;
    if (!preview) {
        platform::Log::Error("Touch layout: the editor has no place to show the controls");
        return false;
    }
    platform::GameObject* controls = BuildInert(controlsTemplate);
    if (!controls) return false;
    if (RectTransform* rt = RectTransform::Of(*controls)) rt->Stretch();
    auto dim = [](platform::GameObject& go) {
        std::vector<platform::Graphic*> g;
        go.GetComponentsInChildren(g, true);
        for (platform::Graphic* x : g) x->SetStateTint({0.6f, 0.6f, 0.6f, 0.6f});
    };
    for (const std::string& name : neighbourTemplates)
        if (platform::GameObject* n = BuildInert(name); n && RectTransform::Of(*n)) {
            obstacles_.push_back(RectTransform::Of(*n));
            dim(*n);
        }

    for (size_t i = 0; i < controls->transform().childCount(); ++i) {
        platform::GameObject& child = controls->transform().GetChild(i)->gameObject();
        RectTransform* rt = RectTransform::Of(child);
        if (!rt) continue;
        // Position and scale are read before any layout is applied. ShowScheme and TryPlace start
        // from these authored values each time, so offsets and scales do not pile up. shownIn
        // starts all false.
        Item it{TouchControl::Count, rt, rt->anchoredPosition(), child.transform().localScale().x, {}};
        if (auto* b = child.GetComponent<platform::TouchDrivingButton>()) {
            // The cast needs the button's own control values to be numbered as TouchControl's are.
            it.control = static_cast<TouchControl>(b->control());
            for (int s = 0; s < TouchLayout::kSchemeCount; ++s) it.shownIn[s] = b->ShownIn(static_cast<ControlScheme>(s));
        } else if (child.GetComponent<platform::TouchSteeringWheel>()) {
            it.control = TouchControl::Wheel;
            it.shownIn[static_cast<int>(ControlScheme::SteeringWheel)] = true;
        } else {
            // Not one of ours to move, but nothing may be put over it.
            obstacles_.push_back(rt);
            dim(child);
            continue;
        }
        // Added after BuildInert has disabled the copy's behaviours, so the handle itself is not
        // switched off with them.
        child.AddComponent<TouchLayoutHandle>()->Bind(this, it.control);
        items_.push_back(it);
    }
    built_ = true;
    return true;
}

void TouchLayoutEditor::Open(ControlScheme scheme) {
    layout_ = platform::DrivingControls::Get().touchLayout();
    // The HUD's size, so the controls are shown as large as they will be.
    if (auto* scaler = GetComponent<platform::CanvasScaler>()) scaler->SetUserScale(StoredSettings::HudScale());
    // Must come before SetActive, since the copies have to be built while the editor is inactive.
    // If it fails, the editor stays closed.
    if (!Build()) return;
    open_ = true;
    gameObject().SetActive(true);
    // The toggles are set without notifying, or their handlers would call Edit as well; the one
    // call below does the work.
    if (buttonsToggle) buttonsToggle->SetIsOnWithoutNotify(scheme == ControlScheme::Buttons);
    if (wheelToggle) wheelToggle->SetIsOnWithoutNotify(scheme == ControlScheme::SteeringWheel);
    if (tiltToggle) tiltToggle->SetIsOnWithoutNotify(scheme == ControlScheme::Tilt);
    Edit(scheme);
    platform::Log::Info("Touch layout: editing {}", platform::ControlSchemeName(scheme));
}

// A second call returns at once, so closed fires once for an opening. It fires last, when pending
// changes are stored and the editor is already inactive.
void TouchLayoutEditor::Close() {
    if (!open_) return;
    Commit();
    open_ = false;
    gameObject().SetActive(false);
    platform::Log::Info("Touch layout: done");
    closed();
}

// The selection is dropped because the new scheme may not show the picked control. scheme_ is set
// first, as ShowScheme reads it. Changes made to the former scheme stay in layout_, which holds
// the placements by scheme.
void TouchLayoutEditor::Edit(ControlScheme scheme) {
    scheme_ = scheme;
    selected_ = TouchControl::Count;
    ShowScheme();
    if (title) title->SetText(std::string("TOUCH LAYOUT: ") + SchemeCaption(scheme));
    Say("Drag a control to move it; pinch it or use SIZE to size it");
}

// Hidden copies are placed as well as shown ones. What Place returns is ignored here, so showing a
// scheme never alters layout_.
void TouchLayoutEditor::ShowScheme() {
    for (Item& it : items_) {
        it.rect->gameObject().SetActive(Shown(it));
        TouchLayout::Place(*it.rect, it.authoredPosition, it.authoredScale, layout_.Get(scheme_, it.control));
    }
    ShowSelection();
}

// The scheme is used as an index, so its values must run from 0 to below kSchemeCount.
bool TouchLayoutEditor::Shown(const Item& it) const { return it.shownIn[static_cast<size_t>(scheme_)]; }

TouchLayoutEditor::Item* TouchLayoutEditor::Find(TouchControl c) {
    for (Item& it : items_)
        if (it.control == c) return &it;
    return nullptr;
}

const TouchLayoutEditor::Item* TouchLayoutEditor::Find(TouchControl c) const {
    return const_cast<TouchLayoutEditor*>(this)->Find(c);
}

RectTransform* TouchLayoutEditor::ControlRect(TouchControl c) const {
    const Item* it = Find(c);
    return it && Shown(*it) ? it->rect : nullptr;
}

// Picking a control that has no copy, or that the scheme does not show, clears the selection.
void TouchLayoutEditor::Select(TouchControl c) {
    const Item* it = Find(c);
    selected_ = it && Shown(*it) ? c : TouchControl::Count;
    ShowSelection();
}

void TouchLayoutEditor::ShowSelection() {
    for (const Item& it : items_) {
        std::vector<platform::Graphic*> g;
        it.rect->gameObject().GetComponentsInChildren(g, true);
        for (platform::Graphic* x : g) x->SetStateTint(it.control == selected_ ? kPicked : platform::Color(1.f));
    }
    // Set without notifying, so that picking a control does not resize it through the slider's
    // handler.
    if (sizeSlider && selected_ != TouchControl::Count)
        sizeSlider->SetValueWithoutNotify(layout_.Get(scheme_, selected_).scale);
}

bool TouchLayoutEditor::Covers(const Item& moved, const UIRect& box) const {
    // On screen, where the pictures of every template meet (turns left aside).
    auto overlaps = [&box](const RectTransform& other) {
        const UIRect o = other.screenRect();
        return std::min(box.max().x, o.max().x) > std::max(box.x, o.x) &&
               std::min(box.max().y, o.max().y) > std::max(box.y, o.y);
    };
    for (const Item& it : items_)
        if (&it != &moved && Shown(it) && overlaps(*it.rect)) return true;
    for (const RectTransform* o : obstacles_)
        if (o->gameObject().activeSelf() && overlaps(*o)) return true;
    return false;
}

// The copy is really moved first, because Covers needs its new screen box; on a refusal the saved
// position and scale are put back and layout_ is left alone. What gets stored is the placement
// that Place returned, which need not equal p. If that is the placement already stored, the call
// succeeds without setting dirty_.
bool TouchLayoutEditor::TryPlace(Item& it, TouchPlacement p) {
    const Vec2 oldPosition = it.rect->anchoredPosition();
    const platform::Vec3 oldScale = it.rect->transform().localScale();
    const TouchPlacement got = TouchLayout::Place(*it.rect, it.authoredPosition, it.authoredScale, p);
    if (Covers(it, it.rect->screenRect())) {
        it.rect->SetAnchoredPosition(oldPosition);
        it.rect->transform().SetLocalScale(oldScale);
        return false;
    }
    if (got == layout_.Get(scheme_, it.control)) return true;
    layout_.Set(scheme_, it.control, got);
    dirty_ = true;
    // The HUD's controls (in the city) move with it.
    platform::DrivingControls::Get().SetTouchLayout(layout_);
    return true;
}

// Turns a distance in screen pixels into the parent's units, in which offsets are kept. With a
// parent drawn at 2 pixels a unit, a drag of 10 pixels becomes 5 units.
bool TouchLayoutEditor::MoveByPixels(TouchControl c, Vec2 screenDelta) {
    const Item* it = Find(c);
    const RectTransform* parent = it ? it->rect->parentRect() : nullptr;
    if (!parent) return false;
    const Vec2 units = platform::ApplyVector(glm::inverse(parent->localToScreen()), screenDelta);
    return MoveBy(c, units);
}

bool TouchLayoutEditor::MoveBy(TouchControl c, Vec2 delta) {
    Item* it = Find(c);
    // Comparisons with NaN are false, so a box with NaN edges would overlap nothing in Covers and
    // could end up stored. MoveByPixels can pass such a delta if the parent's matrix has no
    // inverse.
    if (!it || !Shown(*it) || !std::isfinite(delta.x) || !std::isfinite(delta.y)) return false;
    const TouchPlacement now = layout_.Get(scheme_, c);
    // The full move comes first, then its x part, then its y part, stopping at the first that is
    // accepted. A blocked (5, -3) is tried again as (5, 0) and then as (0, -3).
    if (TryPlace(*it, {now.offset + delta, now.scale})) return true;
    // Blocked: slide along whatever is in the way.
    return TryPlace(*it, {now.offset + Vec2(delta.x, 0.f), now.scale}) ||
           TryPlace(*it, {now.offset + Vec2(0.f, delta.y), now.scale});
}

bool TouchLayoutEditor::Resize(TouchControl c, float scale) {
    Item* it = Find(c);
    if (!it || !Shown(*it) || !std::isfinite(scale)) return false;
    const TouchPlacement now = layout_.Get(scheme_, c);
    const bool ok = TryPlace(*it, {now.offset, std::clamp(scale, TouchLayout::kMinScale, TouchLayout::kMaxScale)});
    // Runs after a refusal too, so the slider goes back to the size that is really in force.
    // Notifying here would call Resize again.
    if (sizeSlider && c == selected_) sizeSlider->SetValueWithoutNotify(layout_.Get(scheme_, c).scale);
    return ok;
}

void TouchLayoutEditor::Commit() {
    // A finger that lifts without having changed anything writes nothing to the store.
    if (!dirty_) return;
    dirty_ = false;
    StoredSettings::SetTouchLayout(layout_);
    platform::DrivingControls::Get().SetTouchLayout(layout_);
    for (const Item& it : items_) {
        if (!Shown(it)) continue;
        const TouchPlacement& p = layout_.Get(scheme_, it.control);
        // Controls still at the default placement are left out of the log.
        if (p == TouchPlacement{}) continue;
        platform::Log::Info("Touch layout: {} {} moved by ({:.0f}, {:.0f}), size {:.0f} %",
                            platform::ControlSchemeName(scheme_), platform::TouchControlName(it.control), p.offset.x,
                            p.offset.y, p.scale * 100.f);
    }
}

// Clears the current scheme alone and stores the result directly, so nothing is left for Commit.
// Overlaps are not tested on this path, as ShowScheme places the copies without TryPlace.
void TouchLayoutEditor::ResetScheme() {
    layout_.Reset(scheme_);
    dirty_ = false;
    StoredSettings::SetTouchLayout(layout_);
    platform::DrivingControls::Get().SetTouchLayout(layout_);
    ShowScheme();
    Say("Every control is back in its first place");
    platform::Log::Info("Touch layout: {} back to its first places", platform::ControlSchemeName(scheme_));
}

void TouchLayoutEditor::Say(const std::string& text) {
    if (notice) notice->SetText(text);
}

}  // namespace game
