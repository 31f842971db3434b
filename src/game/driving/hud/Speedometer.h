#pragma once
// The player car's speed on the HUD: whole km/h in a label, and optionally a
// fill gauge that is full at `fullScaleKmh`. The label is written only when
// the shown number changes.
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"

namespace platform {
class Image;
class Label;
}  // namespace platform

namespace game {

class Speedometer : public platform::Behaviour {
    TARMAQ_COMPONENT(Speedometer)
public:
    platform::Ref<platform::Label> speedTxt;
    platform::Ref<platform::Image> gauge;  // optional
    float fullScaleKmh = 240.f;

    // The number shown, -1 before the first frame.
    int shownKmh() const { return shown_; }

    void Reflect(platform::FieldVisitor& v) override;
    void Update() override;

private:
    int shown_ = -1;
};

}  // namespace game
