/*
 * Keeps a panel stack that survives scene loads and finds its panels by their object's name. The
 * by-name calls resolve the name through GetPanel and hand the result to the inherited stack
 * operations.
 */
#include "game/ui/panels/GameGui.h"

#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/panels/Panel.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::GameGui);

using platform::Panel;

void GameGui::Reflect(platform::FieldVisitor& v) {
    v.Field("panels", panels);
    v.Field("defaultPanel", defaultPanel);
}

void GameGui::OnCreate() {
    // The panels of a late copy that its persistent manager removes stay out.
    if (gameObject().pendingDestroyInHierarchy()) return;
    instance_ = platform::Ref<GameGui>(this);
    gameObject().DontDestroyOnLoad();
}

void GameGui::OnStart() { StartRoutine(PushDefault()); }

platform::Routine GameGui::PushDefault() {
    // The default panel goes up one frame after OnStart. The reference is read after the wait, so
    // a panel destroyed in the meantime is skipped.
    co_await platform::NextFrame();
    if (Panel* p = defaultPanel.Get()) Push(p);
}

Panel* GameGui::GetPanel(std::string_view panelName) const {
    for (const platform::Ref<Panel>& p : panels)
        if (Panel* live = p.Get(); live && live->gameObject().name() == panelName) return live;
    return nullptr;
}

void GameGui::pushPanel(const std::string& panelName) {
    Panel* panel = GetPanel(panelName);
    Panel* current = Current();
    // Recorded before Push changes which panel is current; null when there was no current one.
    lastPanel = current;
    if (current) platform::Log::Info("LAST PANEL : {}", current->gameObject().name());
    Push(panel);
}

void GameGui::pushPanelOnTop(const std::string& panelName) { PushOnTop(GetPanel(panelName)); }

void GameGui::PopPanel(const std::string& panelName) { Pop(GetPanel(panelName)); }

}  // namespace game
