/*
 * Draws the local store's open purchase as a panel at the bottom of the screen over a dimmed game.
 * The sheet holds no purchase state of its own: Sync asks the store for the product being sold,
 * and a null answer hides everything. A press only passes true or false to AnswerSheet and does
 * not touch the widgets, so the panel goes away at a later Sync, once the store has no product to
 * show.
 */
#include "platform/sdk/PurchaseSheet.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/sdk/OverlayWidgets.h"
#include "platform/sdk/ServiceOverlay.h"
#include "platform/sdk/Services.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace platform {
namespace {

using overlay::kInk;
using overlay::kWhite;
using overlay::Text;
const Color kGrey{0.42f, 0.44f, 0.5f, 1.f};

// The button's name is also its caption and its log text. The handler keeps the bare pointer, so
// `name` must outlive the button, as a string literal does.
OverlayButton* Choice(GameObject* dialog, const char* name, float x, const Color& fill, const Color& ink, bool buy) {
    return overlay::Choice(dialog, name, name, {x, 50.f}, {400.f, 110.f}, fill, ink, [buy, name] {
        Log::Info("Purchase sheet: the player chose \"{}\"", name);
        Services::Get().localPurchasing().AnswerSheet(buy);
    });
}

}  // namespace

PurchaseSheet* PurchaseSheet::Ensure() {
    if (PurchaseSheet* s = current_.Get()) return s;
    return overlay::Make<PurchaseSheet>("PurchaseSheet", kSortingOrder);
}

void PurchaseSheet::OnCreate() {
    current_ = this;
    // Must come before Sync, which uses the widgets without checking them for null.
    Build();
    Sync();
}

void PurchaseSheet::OnDestroy() {
    // Clears the reference only if it still points here, so a newer sheet stays registered.
    if (current_.Get() == this) current_.Reset();
}

void PurchaseSheet::Build() {
    sheet_ = overlay::Fill("Sheet", &gameObject());
    overlay::Paint(sheet_, {0.f, 0.f, 0.f, 0.55f});
    // A store's sheet rises from the bottom edge.
    GameObject* dialog = overlay::Rect("Dialog", sheet_, {0.5f, 0.f}, {0.f, 0.f}, {1100.f, 560.f});
    dialog->GetComponent<RectTransform>()->SetPivot({0.5f, 0.f});
    overlay::Paint(dialog, {0.97f, 0.97f, 0.98f, 1.f});
    // The offsets cut the 560-high dialog into rows: 470 from the bottom and 20 from the top leave
    // this one 470 to 540.
    Text(dialog, "Store", "LOCAL STORE  -  IN-APP PURCHASE", 30.f, kGrey, true, {40.f, 470.f}, {-40.f, -20.f});
    product_ = Text(dialog, "Product", "", 54.f, kInk, true, {40.f, 340.f}, {-40.f, -90.f});
    Text(dialog, "Kind", "Tarmaq  -  consumable", 30.f, kGrey, false, {40.f, 290.f}, {-40.f, -220.f});
    price_ = Text(dialog, "Price", "", 64.f, {0.13f, 0.42f, 0.86f, 1.f}, true, {40.f, 180.f}, {-40.f, -280.f});
    cancel_ = Choice(dialog, "Cancel", -230.f, {0.86f, 0.87f, 0.9f, 1.f}, kInk, false);
    buy_ = Choice(dialog, "Buy", 230.f, {0.13f, 0.42f, 0.86f, 1.f}, kWhite, true);
    sheet_->SetActive(false);
}

const std::string& PurchaseSheet::productText() const { return product_->text(); }
const std::string& PurchaseSheet::priceText() const { return price_->text(); }

void PurchaseSheet::Update() { Sync(); }

void PurchaseSheet::Sync() {
    const Product* p = Services::Get().localPurchasing().SheetProduct();
    // Texts are set only when another product comes up, not on every frame.
    if (p && p->definition.id != shownId_) {
        shownId_ = p->definition.id;
        product_->SetText(p->metadata.localizedTitle);
        price_->SetText(p->metadata.localizedPriceString);
    }
    // Forgetting the id makes the same product count as new when its sheet opens again, so its
    // title and price are read afresh.
    if (!p) shownId_.clear();
    if (sheet_->activeSelf() != (p != nullptr)) sheet_->SetActive(p != nullptr);
}

}  // namespace platform
