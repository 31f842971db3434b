#include "game/ui/panels/GameGui.h"

#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/panels/Panel.h"

namespace game {

namespace {
// A persistent manager that removes its late copy takes the copy's panels
// with it; they must not take over from the ones that stay.
bool BeingRemoved(const platform::GameObject& go) {
    for (const platform::Transform* t = &go.transform(); t; t = t->parent())
        if (t->gameObject().pendingDestroy()) return true;
    return false;
}
}  // namespace

TARMAQ_REGISTER_COMPONENT(game::GameGui);

using platform::Panel;

void GameGui::Reflect(platform::FieldVisitor& v) {
    v.Field("panels", panels);
    v.Field("defaultPanel", defaultPanel);
}

void GameGui::OnCreate() {
    if (BeingRemoved(gameObject())) return;
    instance_ = platform::Ref<GameGui>(this);
    gameObject().DontDestroyOnLoad();
}

void GameGui::OnStart() { StartRoutine(PushDefault()); }

platform::Routine GameGui::PushDefault() {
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
    lastPanel = current;
    if (current) platform::Log::Info("LAST PANEL : {}", current->gameObject().name());
    Push(panel);
}

void GameGui::pushPanelOnTop(const std::string& panelName) { PushOnTop(GetPanel(panelName)); }

void GameGui::PopPanel(const std::string& panelName) { Pop(GetPanel(panelName)); }

}  // namespace game
