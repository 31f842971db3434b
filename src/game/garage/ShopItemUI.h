#pragma once
// One card of a garage list: the item's picture, darkened to a black
// silhouette with a lock while the item is not owned, grown while selected.
// Selecting it (its toggle turning on) tells the listeners the item's id.
// The car, rim and paint cards differ only in where ownership is kept.
#include <functional>
#include <memory>
#include <string>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Signal.h"

namespace platform {
class GameObject;
class Image;
class Label;
class Texture;
class Toggle;
}  // namespace platform

namespace game {

class PersistantInfo;

class ShopItemUI : public platform::Behaviour {
public:
    static constexpr float kFocusScale = 1.2f;

    // Raised with ID when the card is selected.
    platform::Signal<int> OnSelectedEvent;

    // ---- authored ----------------------------------------------------------
    platform::Ref<platform::GameObject> lockIcon;
    platform::Ref<platform::Image> previewIcon;
    // The item's name, where the card has a label for it.
    platform::Ref<platform::Label> nameTxt;

    int ID() const;
    const PersistantInfo* Info() const { return info; }

    virtual bool IsUnlocked() const = 0;
    virtual void SetIsUnlocked(bool value) = 0;

    // Shows `record` (which must outlive the card: catalogue records do).
    void Init(const PersistantInfo& record);
    virtual void UpdateGUI();
    // Lock shown exactly while not owned; the picture in colour or black.
    virtual void SetLock(bool isUnlocked);
    void UpdatePreview(bool isUnlocked);
    // The picture's colour while owned: white (the picture as it is) unless
    // the card shows a colour of its own.
    virtual platform::Color OwnedTint() const;
    void SetPreview(std::shared_ptr<platform::Texture> picture);
    // The card's toggle changed: grow or shrink, and report a selection.
    virtual void OnSelected(bool isSelect);
    void Focus(bool isFocus);

    virtual void AddListener(std::function<void(int)> callback);
    void RemoveListener() { listeners_.Clear(); }
    void ClearListener() { listeners_.Clear(); }

    platform::Toggle* toggle() const;
    // Turns the card's toggle on (the list's group turns the previous one off).
    void Select();

    void Reflect(platform::FieldVisitor& v) override;
    void OnCreate() override;
    void OnDestroy() override;

protected:
    const PersistantInfo* info = nullptr;

private:
    platform::Connection toggled_;
    platform::Connections listeners_;
};

}  // namespace game
