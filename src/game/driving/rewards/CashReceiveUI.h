#pragma once
// The cash pickup message: pickups close together add up in one message
// (10, 20, 30, ...), which goes showDuration after the last of them.
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Signal.h"
#include "platform/tween/Tween.h"

namespace platform {
class GameObject;
class Label;
}  // namespace platform

namespace game {

class CashReceiveUI : public platform::Behaviour {
    TARMAQ_COMPONENT(CashReceiveUI)
public:
    platform::Ref<platform::GameObject> messageGO;
    float showDuration = 2.f;  // unscaled seconds
    platform::Ref<platform::Label> valueTxt;
    // Pickups in the message on screen.
    int count = 0;

    void Reflect(platform::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnCash();

    platform::TweenHandle hide_;
    platform::Connection cash_;
};

}  // namespace game
