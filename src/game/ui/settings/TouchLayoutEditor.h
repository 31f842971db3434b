#pragma once
// The settings screen's touch layout editor: the on-screen driving controls
// of one scheme over a dimmed screen, laid out as the HUD lays them out, to
// be dragged to another place (one finger) and sized (two fingers, or the
// SIZE slider for the control picked last) between 60 and 160 %. A control
// keeps to the lower part of the screen, above the ad strip, and never
// covers another control: a move onto one is refused (it slides along it
// where it can). RESET puts the scheme's controls back; DONE closes it.
// Each change goes on the driving controls at once and into the settings
// store when a finger lifts, so the city's HUD has it straight away and
// after a restart. The scheme toggles choose which scheme's layout is
// edited; the one the player drives with is chosen on the CONTROLS page.
//
// Its own canvas sizes itself as the HUD's does (the same reference height
// and the player's HUD size) and `preview` is the HUD's safe area, so a
// control stands exactly where it will stand in the city.
#include <string>
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Signal.h"
#include "platform/input/DrivingControls.h"
#include "platform/input/TouchLayout.h"

namespace platform {
class Button;
class GameObject;
class Label;
class RectTransform;
class Slider;
class Toggle;
}  // namespace platform

namespace game {

class TouchLayoutEditor : public platform::Behaviour {
    TARMAQ_COMPONENT(TouchLayoutEditor)
public:
    platform::Ref<platform::RectTransform> preview;
    platform::Ref<platform::Label> title, notice;
    platform::Ref<platform::Toggle> buttonsToggle, wheelToggle, tiltToggle;
    platform::Ref<platform::Slider> sizeSlider;
    platform::Ref<platform::Button> resetButton, doneButton;
    // The controls it shows: the HUD's own.
    std::string controlsTemplate = "ui/HudDrivingButtons";
    // The HUD's widgets beside them (the nitro button, the speedometer), shown
    // where the HUD has them: a control may not be put under one.
    std::vector<std::string> neighbourTemplates;

    // Opens on the layout of `scheme`.
    void Open(platform::ControlScheme scheme);
    void Close();
    bool isOpen() const { return open_; }
    platform::Signal<> closed;

    // Which scheme's layout is shown and edited.
    platform::ControlScheme scheme() const { return scheme_; }
    void Edit(platform::ControlScheme scheme);
    const platform::TouchLayout& layout() const { return layout_; }

    // What the fingers do; false when refused (it would cover another control)
    // or when the scheme does not show the control.
    void Select(platform::TouchControl c);
    platform::TouchControl selected() const { return selected_; }
    bool MoveByPixels(platform::TouchControl c, platform::Vec2 screenDelta);
    bool MoveBy(platform::TouchControl c, platform::Vec2 delta);
    bool Resize(platform::TouchControl c, float scale);
    // Stores the layout (done as a finger lifts and by the buttons).
    void Commit();
    void ResetScheme();

    // The shown copy of a control (null when the scheme does not show it).
    platform::RectTransform* ControlRect(platform::TouchControl c) const;

    void Reflect(platform::FieldVisitor& v) override;
    void OnCreate() override;

private:
    struct Item {
        platform::TouchControl control;
        platform::RectTransform* rect;
        platform::Vec2 authoredPosition;
        float authoredScale;
        bool shownIn[platform::TouchLayout::kSchemeCount];
    };
    bool Build();
    // A template built as a picture: nothing of it but its graphics runs.
    platform::GameObject* BuildInert(const std::string& templateName);
    void ShowScheme();
    Item* Find(platform::TouchControl c);
    const Item* Find(platform::TouchControl c) const;
    bool Shown(const Item& it) const;
    bool Covers(const Item& moved, const platform::UIRect& box) const;
    bool TryPlace(Item& it, platform::TouchPlacement p);
    void ShowSelection();
    void Say(const std::string& text);

    platform::TouchLayout layout_;
    platform::ControlScheme scheme_ = platform::ControlScheme::Buttons;
    platform::TouchControl selected_ = platform::TouchControl::Count;
    std::vector<Item> items_;
    std::vector<platform::RectTransform*> obstacles_;
    bool built_ = false;
    bool open_ = false;
    bool dirty_ = false;
    platform::Connections widgets_;
};

}  // namespace game
