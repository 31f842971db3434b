#include "game/driving/hud/TarmaqUI.h"

#include "platform/content/FieldVisitor.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::TarmaqUI);

void TarmaqUI::OnStart() { staticScript = this; }

void TarmaqUI::Reflect(platform::FieldVisitor& v) {
    v.Field("moneyDocker", moneyDocker);
    v.Field("moneyPanel", moneyPanel);
}

}  // namespace game
