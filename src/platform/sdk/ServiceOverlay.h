#pragma once
// What the local services put on screen, above everything else: the house
// banner strip, full-screen house ads (a rewarded ad with its countdown and
// an early close, an interstitial, an app-open ad) and the consent form.
// It only mirrors the stand-ins' state each frame and passes the player's
// presses back to them; all their logic works without it.
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/sdk/MediationSdk.h"
#include "platform/ui/Selectable.h"

namespace platform {

class GameObject;
class Image;
class Label;
class RectTransform;

// A pressable rect that calls a function (kept apart from Button's signal so
// the overlay owns its one handler outright).
class OverlayButton : public Selectable {
public:
    std::function<void()> onPress;
    void Press() {
        if (IsInteractable() && onPress) onPress();
    }
    void OnPointerClick(const PointerEvent&) override { Press(); }
};

class ServiceOverlay : public Behaviour {
public:
    // Sorting order of its canvas: above every game canvas.
    static constexpr int kSortingOrder = 30000;

    // Makes the overlay once per world, on an object that survives scene loads.
    static ServiceOverlay* Ensure();
    static ServiceOverlay* Current() { return current_.Get(); }

    void OnCreate() override;
    void OnDestroy() override;
    void LateUpdate() override;
    // Brings the widgets in line with the services at once (tests, screenshots).
    void Sync();

    // The parts, for tests and the bot.
    GameObject* banner() const { return banner_; }
    GameObject* fullScreenAd() const { return fullScreen_; }
    GameObject* consentForm() const { return consent_; }
    OverlayButton* closeButton() const { return close_; }
    OverlayButton* acceptButton() const { return accept_; }
    OverlayButton* rejectButton() const { return reject_; }
    const std::string& countdownText() const;

private:
    void Build();
    void ShowFullScreen(bool rewarded, bool appOpen, double countdownLeft, bool earned, double rewardSeconds);

    static inline Ref<ServiceOverlay> current_;
    GameObject* root_ = nullptr;
    GameObject* banner_ = nullptr;
    RectTransform* bannerRect_ = nullptr;
    GameObject* fullScreen_ = nullptr;
    GameObject* consent_ = nullptr;
    Label* title_ = nullptr;
    Label* body_ = nullptr;
    Label* kind_ = nullptr;
    Label* countdown_ = nullptr;
    Image* progress_ = nullptr;
    OverlayButton* close_ = nullptr;
    OverlayButton* card_ = nullptr;
    OverlayButton* bannerButton_ = nullptr;
    OverlayButton* accept_ = nullptr;
    OverlayButton* reject_ = nullptr;
    // What the widgets show now, so texts change only when this does.
    int shownKind_ = -1;
    int shownSeconds_ = -1;
    int shownBannerPosition_ = -1;
    int houseAd_ = 0;
};

}  // namespace platform
