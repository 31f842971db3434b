/*
 * Runs the behaviour that garage cards share. Init keeps a pointer to the record, not a copy, so
 * the record must outlive the card's use of it; the lock and tint then follow the subclass's
 * IsUnlocked. A toggle change goes to OnSelected, which scales the card and passes its id to the
 * callbacks added through AddListener.
 */
#include "game/garage/ShopItemUI.h"

#include "game/catalogue/PersistantInfo.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toggle.h"

namespace game {

void ShopItemUI::Reflect(platform::FieldVisitor& v) {
    v.Field("lockIcon", lockIcon);
    v.Field("previewIcon", previewIcon);
    v.Field("nameTxt", nameTxt);
}

void ShopItemUI::OnCreate() {
    if (platform::Toggle* t = toggle())
        toggled_ = t->onValueChanged.Connect([this](bool on) { OnSelected(on); });
}

// The toggle's callback captures this card, so it is disconnected before the card goes away.
void ShopItemUI::OnDestroy() {
    listeners_.Clear();
    toggled_.Disconnect();
}

int ShopItemUI::ID() const { return info ? info->id : 0; }

platform::Toggle* ShopItemUI::toggle() const { return gameObject().GetComponent<platform::Toggle>(); }

void ShopItemUI::Init(const PersistantInfo& record) {
    info = &record;
    if (platform::Label* name = nameTxt.Get()) name->SetText(record.moduleName);
    UpdateGUI();
}

void ShopItemUI::UpdateGUI() {
    SetLock(IsUnlocked());
    UpdatePreview(IsUnlocked());
}

// Retints the picture as well, so calling this alone after a purchase keeps lock and picture in
// step.
void ShopItemUI::SetLock(bool isUnlocked) {
    if (platform::GameObject* lock = lockIcon.Get()) lock->SetActive(!isUnlocked);
    UpdatePreview(isUnlocked);
}

platform::Color ShopItemUI::OwnedTint() const { return platform::Color(1.f); }

void ShopItemUI::UpdatePreview(bool isUnlocked) {
    if (platform::Image* image = previewIcon.Get())
        image->SetColor(isUnlocked ? OwnedTint() : platform::Color(0.f, 0.f, 0.f, 1.f));
}

void ShopItemUI::SetPreview(std::shared_ptr<platform::Texture> picture) {
    // A null picture leaves the present texture in place.
    if (platform::Image* image = previewIcon.Get(); image && picture) image->SetTexture(std::move(picture));
}

// Switching off only resets the scale; listeners hear an id just when a card is switched on.
void ShopItemUI::OnSelected(bool isSelect) {
    Focus(isSelect);
    if (isSelect) OnSelectedEvent.Emit(ID());
}

void ShopItemUI::Focus(bool isFocus) {
    const float s = isFocus ? kFocusScale : 1.f;
    transform().SetLocalScale(platform::Vec3(s, s, 1.f));
}

void ShopItemUI::AddListener(std::function<void(int)> callback) {
    listeners_.Add(OnSelectedEvent.Connect(std::move(callback)));
}

void ShopItemUI::Select() {
    if (platform::Toggle* t = toggle()) {
        // With the toggle off, OnSelected is left to onValueChanged; calling it here too would
        // notify listeners twice.
        if (t->isOn()) OnSelected(true);  // already on: the garage still hears it
        else t->SetIsOn(true);
    }
}

}  // namespace game
