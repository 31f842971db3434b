#include "platform/sdk/PurchaseSheet.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/sdk/ServiceOverlay.h"
#include "platform/sdk/Services.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace platform {
namespace {

const Color kWhite{1.f, 1.f, 1.f, 1.f};
const Color kInk{0.12f, 0.13f, 0.16f, 1.f};
const Color kGrey{0.42f, 0.44f, 0.5f, 1.f};

GameObject* Box(const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size, const Color& c) {
    GameObject* go = CreateUIObject(name, &parent->transform());
    go->GetComponent<RectTransform>()->AnchorAt(anchor, pos, size);
    go->AddComponent<Image>()->SetColor(c);
    return go;
}

Label* Text(GameObject* parent, const char* name, float size, const Color& c, bool bold, Vec2 offsetMin,
            Vec2 offsetMax) {
    GameObject* go = CreateUIObject(name, &parent->transform());
    auto* rect = go->GetComponent<RectTransform>();
    rect->Stretch();
    rect->SetOffsetMin(offsetMin);
    rect->SetOffsetMax(offsetMax);
    auto* label = go->AddComponent<Label>();
    label->SetFontSize(size);
    label->SetColor(c);
    label->SetBold(bold);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetRaycastTarget(false);
    return label;
}

OverlayButton* Choice(GameObject* dialog, const char* name, const char* caption, float x, const Color& fill,
                      const Color& ink, bool buy) {
    GameObject* go = Box(name, dialog, {0.5f, 0.f}, {x, 50.f}, {400.f, 110.f}, fill);
    go->GetComponent<RectTransform>()->SetPivot({0.5f, 0.f});
    Text(go, "Label", 40.f, ink, true, {0.f, 0.f}, {0.f, 0.f})->SetText(caption);
    auto* b = go->AddComponent<OverlayButton>();
    b->onPress = [buy, caption] {
        Log::Info("Purchase sheet: the player chose \"{}\"", caption);
        Services::Get().localPurchasing().AnswerSheet(buy);
    };
    return b;
}

}  // namespace

PurchaseSheet* PurchaseSheet::Ensure() {
    if (PurchaseSheet* s = current_.Get()) return s;
    GameObject* go = CreateUIObject("PurchaseSheet");
    go->AddComponent<Canvas>()->SetSortingOrder(kSortingOrder);
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution({1920.f, 1080.f});
    scaler->SetMatchWidthOrHeight(0.5f);
    auto* sheet = go->AddComponent<PurchaseSheet>();
    go->DontDestroyOnLoad();
    return sheet;
}

void PurchaseSheet::OnCreate() {
    current_ = this;
    Build();
    Sync();
}

void PurchaseSheet::OnDestroy() {
    if (current_.Get() == this) current_.Reset();
}

void PurchaseSheet::Build() {
    sheet_ = CreateUIObject("Sheet", &gameObject().transform());
    sheet_->GetComponent<RectTransform>()->Stretch();
    sheet_->AddComponent<Image>()->SetColor({0.f, 0.f, 0.f, 0.55f});
    // A store's sheet rises from the bottom edge.
    GameObject* dialog = Box("Dialog", sheet_, {0.5f, 0.f}, {0.f, 0.f}, {1100.f, 560.f}, {0.97f, 0.97f, 0.98f, 1.f});
    dialog->GetComponent<RectTransform>()->SetPivot({0.5f, 0.f});
    Text(dialog, "Store", 30.f, kGrey, true, {40.f, 470.f}, {-40.f, -20.f})->SetText("LOCAL STORE  -  IN-APP PURCHASE");
    product_ = Text(dialog, "Product", 54.f, kInk, true, {40.f, 340.f}, {-40.f, -90.f});
    Text(dialog, "Kind", 30.f, kGrey, false, {40.f, 290.f}, {-40.f, -220.f})->SetText("Tarmaq  -  consumable");
    price_ = Text(dialog, "Price", 64.f, {0.13f, 0.42f, 0.86f, 1.f}, true, {40.f, 180.f}, {-40.f, -280.f});
    cancel_ = Choice(dialog, "Cancel", "Cancel", -230.f, {0.86f, 0.87f, 0.9f, 1.f}, kInk, false);
    buy_ = Choice(dialog, "Buy", "Buy", 230.f, {0.13f, 0.42f, 0.86f, 1.f}, kWhite, true);
    sheet_->SetActive(false);
}

const std::string& PurchaseSheet::productText() const { return product_->text(); }
const std::string& PurchaseSheet::priceText() const { return price_->text(); }

void PurchaseSheet::Update() { Sync(); }

void PurchaseSheet::Sync() {
    const Product* p = Services::Get().localPurchasing().SheetProduct();
    if (p && p->definition.id != shownId_) {
        shownId_ = p->definition.id;
        product_->SetText(p->metadata.localizedTitle);
        price_->SetText(p->metadata.localizedPriceString);
    }
    if (!p) shownId_.clear();
    if (sheet_->activeSelf() != (p != nullptr)) sheet_->SetActive(p != nullptr);
}

}  // namespace platform
