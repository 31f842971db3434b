// Every screen laid out at the smallest and largest HUD size, on a 16:9
// screen and a tall 20:9 phone: no label's text runs out of its box. And the
// HUD at every size from 75 to 150 % on the screens players have: no two of
// its corner groups meet, and nothing leaves the screen or slides under the
// ad banner's strip; a widget moved in play is laid out again.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/driving/hud/HudLayout.h"
#include "game/ui/SettingUI.h"
#include "game/ui/settings/KeyBindingsPage.h"
#include "game/ui/settings/TouchLayoutEditor.h"
#include "game/ui/settings/StoredSettings.h"
#include "platform/content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Font.h"
#include "platform/save/SettingsStore.h"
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
    // A settings store of its own: the HUD size stored here stays here.
    platform::SettingsStore::OpenDefault(testing_support::OpenFreshSave() / "settings.db");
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
            // The HUD puts the stored size on itself when it starts.
            game::StoredSettings::SetHudScale(s.scale);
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

// What of a HUD part is on screen: its rect and everything shown under it.
platform::UIRect ShownBox(const platform::Transform& t) {
    platform::UIRect box = platform::RectTransform::Of(t.gameObject())->screenRect();
    for (const platform::Transform* c : t.children()) {
        if (!c->gameObject().activeInHierarchy() || !platform::RectTransform::Of(c->gameObject())) continue;
        const platform::UIRect r = ShownBox(*c);
        if (r.width <= 0.f || r.height <= 0.f) continue;
        const platform::Vec2 lo = glm::min(box.min(), r.min()), hi = glm::max(box.max(), r.max());
        box = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    return box;
}

std::string Show(const platform::UIRect& r) {
    return "(" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + ") " +
           std::to_string(static_cast<int>(r.width)) + " x " + std::to_string(static_cast<int>(r.height));
}

TEST(ScreenFit, HudGroupsNeverMeetAtAnyHudSizeOrScreen) {
    // A settings store of its own: the HUD size stored here stays here.
    platform::SettingsStore::OpenDefault(testing_support::OpenFreshSave() / "settings.db");
    struct Screen {
        int w, h;
    } screens[] = {{1280, 720}, {1920, 1080}, {2400, 1080}};
    const float scales[] = {0.75f, 1.f, 1.25f, 1.5f};
    // The HUD of the free ride, and of a mission (its frame with the timer and
    // the hit count, the quit and restart buttons), the minimap kept on.
    const char* missionParts[] = {"SafeArea/MissionFrame", "SafeArea/MissionFrame/Timer",
                                  "SafeArea/MissionFrame/Collisions", "SafeArea/TopBar/QuitMission"};
    // The parts the player sees and touches: what the safe area, the top bar
    // and the driving buttons hold (not those two stretched holders).
    const char* holders[] = {"SafeArea", "SafeArea/TopBar", "SafeArea/DrivingButtons"};
    for (const Screen& sc : screens)
        for (float scale : scales)
            for (bool mission : {false, true}) {
                auto world = std::make_unique<platform::World>();
                platform::Screen::Set(sc.w, sc.h);
                platform::GameObject* hud = platform::Content::Instantiate("ui/Hud");
                ASSERT_NE(hud, nullptr);
                game::StoredSettings::SetHudScale(scale);  // the HUD puts it on itself when it starts
                if (mission)
                    for (const char* p : missionParts) hud->transform().Find(p)->gameObject().SetActive(true);
                world->Step(2, 1.f / 60.f);
                const auto* layout = hud->GetComponent<game::HudLayout>();
                ASSERT_NE(layout, nullptr);

                struct Part {
                    const platform::GameObject* go;
                    platform::UIRect box;
                    int group;
                };
                std::vector<Part> parts;
                for (const char* holder : holders)
                    for (const platform::Transform* c : hud->transform().Find(holder)->children()) {
                        const platform::GameObject& go = c->gameObject();
                        if (!go.activeInHierarchy() || go.name() == "TopBar" || go.name() == "DrivingButtons") continue;
                        parts.push_back({&go, ShownBox(*c), layout->GroupOf(platform::RectTransform::Of(go))});
                    }
                const std::string where = std::to_string(sc.w) + "x" + std::to_string(sc.h) + " at " +
                                          std::to_string(static_cast<int>(scale * 100.f)) + " %" +
                                          (mission ? " in a mission" : "") + ": ";
                // The banner strip is 134 of 1080 pixels at the bottom, whatever the HUD size.
                const float bannerTop = 134.f * static_cast<float>(sc.h) / 1080.f;
                for (size_t i = 0; i < parts.size(); ++i) {
                    const Part& a = parts[i];
                    EXPECT_GE(a.group, 0) << where << PathOf(*a.go) << " belongs to no corner group";
                    EXPECT_TRUE(a.box.x >= -0.5f && a.box.max().x <= static_cast<float>(sc.w) + 0.5f &&
                                a.box.max().y <= static_cast<float>(sc.h) + 0.5f && a.box.y >= bannerTop - 0.5f)
                        << where << PathOf(*a.go) << " at " << Show(a.box) << " leaves the screen above the banner";
                    for (size_t j = i + 1; j < parts.size(); ++j) {
                        const Part& b = parts[j];
                        if (a.group == b.group) continue;
                        const platform::UIRect meet = a.box.Intersect(b.box);
                        EXPECT_FALSE(meet.width > 0.5f && meet.height > 0.5f)
                            << where << PathOf(*a.go) << " " << Show(a.box) << " runs into " << PathOf(*b.go) << " "
                            << Show(b.box);
                    }
                }
            }
}

TEST(ScreenFit, AMovedWidgetIsLaidOutAgainOnTheNextFrame) {
    platform::SettingsStore::OpenDefault(testing_support::OpenFreshSave() / "settings.db");
    auto world = std::make_unique<platform::World>();
    platform::Screen::Set(1920, 1080);
    platform::GameObject* hud = platform::Content::Instantiate("ui/Hud");
    ASSERT_NE(hud, nullptr);
    world->Step(1, 1.f / 60.f);
    const auto* layout = hud->GetComponent<game::HudLayout>();
    auto* map = platform::RectTransform::Of(hud->transform().Find("SafeArea/Minimap")->gameObject());
    const int right = layout->GroupOf(map);
    EXPECT_FLOAT_EQ(layout->groupScale(right), 1.f) << "at 100 % nothing meets";

    // Dragged down onto the speedometer, as the touch layout editor might.
    map->SetAnchoredPositionY(map->anchoredPosition().y - 200.f);
    world->Step(1, 1.f / 60.f);
    EXPECT_LT(layout->groupScale(right), 1.f);
    for (const char* other : {"SafeArea/Speedometer", "SafeArea/Nos"}) {
        const platform::UIRect meet =
            ShownBox(map->gameObject().transform()).Intersect(ShownBox(*hud->transform().Find(other)));
        EXPECT_FALSE(meet.width > 0.5f && meet.height > 0.5f) << other;
    }
}

// The touch layout editor shows each control where the city's HUD draws it,
// the safe area's margins kept in pixels on both at every HUD size the
// groups keep their full share at (to 100 %).
TEST(ScreenFit, TheTouchLayoutEditorShowsTheControlsWhereTheHudDrawsThem) {
    platform::SettingsStore::OpenDefault(testing_support::OpenFreshSave() / "settings.db");
    for (float scale : {0.75f, 1.f}) {
        SCOPED_TRACE(scale);
        auto world = std::make_unique<platform::World>();
        platform::Screen::Set(1920, 1080);
        game::StoredSettings::SetHudScale(scale);
        platform::GameObject* hud = platform::Content::Instantiate("ui/Hud");
        ASSERT_NE(hud, nullptr);
        ASSERT_NE(platform::Content::Instantiate("ui/SettingUI"), nullptr);
        world->Step(2, 1.f / 60.f);
        game::TouchLayoutEditor* editor = game::SettingUI::Instance()->touchLayoutEditor();
        ASSERT_NE(editor, nullptr);
        editor->Open(platform::ControlScheme::Buttons);
        world->Step(2, 1.f / 60.f);
        for (auto [control, path] : {std::pair{platform::TouchControl::Brake, "SafeArea/DrivingButtons/brake"},
                                     std::pair{platform::TouchControl::Gas, "SafeArea/DrivingButtons/gas"}}) {
            const platform::UIRect city = platform::RectTransform::Of(hud->transform().Find(path)->gameObject())->screenRect();
            const platform::RectTransform* shown = editor->ControlRect(control);
            ASSERT_NE(shown, nullptr) << path;
            EXPECT_NEAR(shown->screenRect().center().x, city.center().x, 1.f) << path;
            EXPECT_NEAR(shown->screenRect().center().y, city.center().y, 1.f) << path;
            EXPECT_NEAR(shown->screenRect().width, city.width, 1.f) << path;
        }
    }
}

}  // namespace
