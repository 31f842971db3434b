#pragma once
// The store's own purchase dialog on the desktop, drawn above the game: the
// product, its price, Buy and Cancel. It mirrors the local store's open
// sheet each frame and hands the player's press back to it; the store works
// without it (headless runs answer the sheet by setting).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {

class GameObject;
class Label;
class OverlayButton;

class PurchaseSheet : public Behaviour {
public:
    // Above the game's canvases and the ad overlay.
    static constexpr int kSortingOrder = 30001;

    // Makes the sheet once per world, on an object that survives scene loads.
    static PurchaseSheet* Ensure();
    static PurchaseSheet* Current() { return current_.Get(); }

    void OnCreate() override;
    void OnDestroy() override;
    void Update() override;
    // Brings the widgets in line with the store at once (tests, screenshots).
    void Sync();

    GameObject* sheet() const { return sheet_; }
    OverlayButton* buyButton() const { return buy_; }
    OverlayButton* cancelButton() const { return cancel_; }
    const std::string& productText() const;
    const std::string& priceText() const;

private:
    void Build();

    static inline Ref<PurchaseSheet> current_;
    GameObject* sheet_ = nullptr;
    Label* product_ = nullptr;
    Label* price_ = nullptr;
    OverlayButton* buy_ = nullptr;
    OverlayButton* cancel_ = nullptr;
    std::string shownId_;
};

}  // namespace platform
