/*
 * Answers dialogs in place of a player by finding a button on screen and queuing a pointer press
 * at its centre. Update is meant to run once a frame: it advances the timers, lets AnswerOverlay
 * deal with a consent form or ad first, and otherwise scans the scenes for a Yes or repair button.
 * Each press ends in the private Press, which restarts sincePress_, so the automatic answers and
 * PressButton share one minimum gap. That gap runs out only while Update keeps being called.
 */
#include "DialogAnswerer.h"

#include <algorithm>
#include <cctype>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/sdk/ServiceOverlay.h"
#include "platform/sdk/ServiceSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

using namespace platform;

namespace app {
namespace {

bool SameText(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    // The casts keep negative char values away from tolower, whose behaviour is undefined for
    // them.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

bool DialogAnswerer::Reachable(const Component& widget) {
    const RectTransform* rect = RectTransform::Of(widget.gameObject());
    if (!rect) return false;
    const Graphic* hit = UISystem::RaycastAt(rect->screenRect().center());
    if (!hit) return false;
    // The ray often hits a child, such as the label on a button, so the walk climbs from the hit
    // until it meets the widget. A hit on something else reaches a root without a match, which
    // means the widget is covered.
    for (const Transform* t = &hit->transform(); t; t = t->parent())
        if (t == &widget.transform()) return true;
    return false;
}

Button* DialogAnswerer::FindButton(std::string_view caption, std::string_view objectName) {
    Button* found = nullptr;
    World::Current().ForEachScene([&](Scene& s) {
        for (const auto& go : s.objects()) {
            // This return ends the lambda for one scene; later scenes are still visited but stop
            // here too, so the first match stands.
            if (found) return;
            // Roots are enough, as FindButtonUnder searches their children; it expects the Canvas
            // on the root itself.
            if (!go->transform().parent()) found = FindButtonUnder(*go, caption, objectName);
        }
    });
    return found;
}

Button* DialogAnswerer::FindButtonUnder(GameObject& root, std::string_view caption, std::string_view objectName) {
    const Canvas* canvas = root.GetComponent<Canvas>();
    if (!canvas || !canvas->isActiveAndEnabled()) return nullptr;
    buttons_.clear();
    root.GetComponentsInChildren<Button>(buttons_);
    for (Button* b : buttons_) {
        if (!b->isActiveAndEnabled() || !b->IsInteractable()) continue;
        bool named = !objectName.empty() && b->gameObject().name() == objectName;
        if (!named && !caption.empty()) {
            labels_.clear();
            b->gameObject().GetComponentsInChildren<Label>(labels_);
            for (const Label* l : labels_) named = named || SameText(l->text(), caption);
        }
        // Reachability is tested last, and a covered match does not end the search: a later button
        // with the same caption can still be returned.
        if (named && Reachable(*b)) return b;
    }
    return nullptr;
}

void DialogAnswerer::Press(const Component& widget) {
    if (const RectTransform* rect = RectTransform::Of(widget.gameObject())) Press(rect->screenRect().center());
}

bool DialogAnswerer::PressButton(std::string_view caption, std::string_view objectName) {
    if (sincePress_ < kPressInterval) return false;
    Button* b = FindButton(caption, objectName);
    if (!b) return false;
    // FindButton returns only buttons that passed Reachable, which requires a RectTransform, so Of
    // is not null here.
    const Vec2 at = RectTransform::Of(b->gameObject())->screenRect().center();
    Log::Info("Autopilot: pressed \"{}\" at ({:.0f}, {:.0f})", b->gameObject().name(), at.x, at.y);
    Press(at);
    return true;
}

void DialogAnswerer::Press(const Vec2& at) {
    sincePress_ = 0.f;
    Input& input = Input::Get();
    // Down and Up go in at the same point, which makes a click and not a drag.
    input.QueuePointer(Input::kMouseTouchId, PointerPhase::Down, at);
    input.QueuePointer(Input::kMouseTouchId, PointerPhase::Up, at);
}

bool DialogAnswerer::AnswerOverlay(float unscaledDt) {
    const ServiceOverlay* overlay = ServiceOverlay::Current();
    if (ServiceSettings::Current().headless || !overlay) return false;
    const GameObject* form = overlay->consentForm();
    const GameObject* ad = overlay->fullScreenAd();
    const bool formUp = form && form->activeInHierarchy();
    const bool adUp = ad && ad->activeInHierarchy();
    if (!formUp && !adUp) {
        // Cleared so that the next ad gets its full watching time.
        adShown_ = 0.f;
        return false;
    }
    // An ad is watched for a while, as a player would before closing it.
    if (!formUp) adShown_ += unscaledDt;
    // The game is paused under them; a click lands a frame after it is queued.
    if (sincePress_ < kPressInterval || (!formUp && adShown_ < kAdWatch)) return true;
    const OverlayButton* button = formUp ? overlay->acceptButton() : overlay->closeButton();
    // A button that is not ready yet still holds the game up; sincePress_ is left alone, so the
    // next frame tries again.
    if (!button || !button->IsInteractable()) return true;
    const Vec2 at = RectTransform::Of(button->gameObject())->screenRect().center();
    Log::Info("Autopilot: pressing \"{}\" at ({:.0f}, {:.0f})", button->gameObject().name(), at.x, at.y);
    Press(at);
    return true;
}

bool DialogAnswerer::Update(float unscaledDt) {
    sincePress_ += unscaledDt;
    sinceScan_ += unscaledDt;
    if (AnswerOverlay(unscaledDt)) return true;
    if (sincePress_ < kPressInterval || sinceScan_ < kScanInterval) return false;
    sinceScan_ = 0.f;
    // A waiting Yes goes first; the repair button is looked for only when there is none, so one
    // scan makes at most one press.
    if (Button* yes = FindButton("Yes", "YesButton")) {
        const Vec2 at = RectTransform::Of(yes->gameObject())->screenRect().center();
        Log::Info("Autopilot: pressed Yes (\"{}\" at ({:.0f}, {:.0f}))", yes->gameObject().name(), at.x, at.y);
        Press(at);
    } else if (Button* fix = FindButton(repairCaption, repairButton)) {
        const Vec2 at = RectTransform::Of(fix->gameObject())->screenRect().center();
        Log::Info("Autopilot: pressed \"{}\" on the wrecked-car dialog at ({:.0f}, {:.0f})", fix->gameObject().name(),
                  at.x, at.y);
        Press(at);
    }
    return false;
}

}  // namespace app
