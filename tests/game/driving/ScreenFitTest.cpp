// Every screen laid out at the smallest and largest HUD size, on a 16:9
// screen and a tall 20:9 phone: no label's text runs out of its box.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/ui/settings/KeyBindingsPage.h"
#include "platform/content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/render/Font.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "support/FreshSave.h"

namespace {

std::string PathOf(const platform::GameObject& go) {
    std::string p = go.name();
    for (const platform::Transform* t = go.transform().parent(); t; t = t->parent()) p = t->gameObject().name() + "/" + p;
    return p;
}

TEST(ScreenFit, NoLabelOverflowsItsBoxAtAnyHudSizeOrScreen) {
    testing_support::OpenFreshSave();
    const char* screens[] = {"ui/Hud",        "ui/SettingUI",         "ui/ShopUI",         "ui/Garage",
                             "ui/WinMission", "ui/FailMission",       "ui/MissionInvitationUI",
                             "ui/SeriouslyDamagedUI", "ui/YesNoPopup",  "ui/TouchLayoutEditor"};
    struct Size {
        int w, h;
        float scale;
    } sizes[] = {{1920, 1080, 0.75f}, {1920, 1080, 1.5f}, {2400, 1080, 0.75f}, {2400, 1080, 1.5f}};
    for (const Size& s : sizes) {
        for (const char* name : screens) {
            auto world = std::make_unique<platform::World>();
            platform::Screen::Set(s.w, s.h);
            platform::GameObject* root = platform::Content::Instantiate(name);
            ASSERT_NE(root, nullptr) << name;
            std::vector<platform::CanvasScaler*> scalers;
            root->GetComponentsInChildren<platform::CanvasScaler>(scalers, true);
            for (platform::CanvasScaler* c : scalers) c->SetUserScale(s.scale);
            world->Step(1, 1.f / 60.f);
            // The keys page's captions, longest ("Left Shift / Right Shift / N") included.
            std::vector<game::KeyBindingsPage*> pages;
            root->GetComponentsInChildren<game::KeyBindingsPage>(pages, true);
            for (game::KeyBindingsPage* p : pages) p->Refresh();
            std::vector<platform::Label*> labels;
            root->GetComponentsInChildren<platform::Label>(labels, true);
            for (const platform::Label* l : labels) {
                if (l->text().empty()) continue;
                const platform::RectTransform* rt = platform::RectTransform::Of(l->gameObject());
                if (!rt) continue;
                const platform::Vec2 box = rt->size();
                const float size = l->FittedFontSize(box);
                const platform::Vec2 text = l->font().MeasureText(l->text(), size, l->wrap() ? box.x : 0.f);
                EXPECT_TRUE(text.x <= box.x + 1.f && text.y <= box.y + 1.f)
                    << name << " at " << s.w << "x" << s.h << ", " << s.scale * 100.f << " %: " << PathOf(l->gameObject())
                    << " \"" << l->text() << "\" needs " << text.x << " x " << text.y << " in " << box.x << " x " << box.y;
            }
        }
    }
}

}  // namespace
