#pragma once
// The root panel stack of the run: panels are reached by their object's
// name and pushed (the current one closes as the new one opens) or pushed
// on top (the current one stays). It survives scene loads; the newest one
// is Instance (an older one is not removed).
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/panels/PanelStack.h"

namespace platform {
class Panel;
}

namespace game {

class GameGui : public platform::PanelStack {
    TARMAQ_COMPONENT(GameGui)
public:
    static GameGui* Instance() { return instance_.Get(); }

    // The panels that can be reached by name; gaps and destroyed ones are skipped.
    std::vector<platform::Ref<platform::Panel>> panels;
    // The panel that was current before the last pushPanel by name.
    platform::Ref<platform::Panel> lastPanel;
    // Pushed on the frame after it first runs (optional).
    platform::Ref<platform::Panel> defaultPanel;

    // The first live panel whose object is named exactly `panelName`, or null.
    platform::Panel* GetPanel(std::string_view panelName) const;

    virtual void pushPanel(const std::string& panelName);
    virtual void pushPanelOnTop(const std::string& panelName);
    // Pops the named panel and every panel above it.
    virtual void PopPanel(const std::string& panelName);

    // Menu buttons.
    void OnHomeBttn() { pushPanel("HomeMenu"); }
    void OnProcessBttn() { pushPanel("ProcessMenu"); }
    void OnDailyTaskBttn() { pushPanel("DailyTaskMenu"); }

    void Reflect(platform::FieldVisitor& v) override;
    void OnCreate() override;
    void OnStart() override;

private:
    platform::Routine PushDefault();
    static inline platform::Ref<GameGui> instance_;
};

}  // namespace game
