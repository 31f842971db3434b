#pragma once
// A plain colour box with rounded corners, for the game's dialogs and
// buttons. Drawn upright in the screen box of its rect; `radius` is in the
// rect's own units and shrinks to fit small boxes.
#include "platform/content/ComponentRegistry.h"
#include "platform/ui/Graphic.h"

namespace game {

class RoundedBox : public platform::Graphic {
    TARMAQ_COMPONENT(RoundedBox)
public:
    float radius = 16.f;

    void Draw(const platform::UIDrawContext& ctx) override;
    void Reflect(platform::FieldVisitor& v) override;
};

}  // namespace game
