// The settings screen's touch layout editor, played with fingers: a drag
// moves a control, two fingers size it, the SIZE slider sizes the one
// picked, nothing may cover another control or leave its room, RESET puts
// the scheme back, and every change is on the driving controls at once and
// in the settings store after a restart.
#include <gtest/gtest.h>

#include <memory>

#include "game/ui/SettingUI.h"
#include "game/ui/panels/AlertPanel.h"
#include "platform/core/Log.h"
#include "game/ui/settings/StoredSettings.h"
#include "game/ui/settings/TouchLayoutEditor.h"
#include "platform/content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/DrivingControls.h"
#include "platform/input/Input.h"
#include "platform/save/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include <nlohmann/json.hpp>
#include "support/FreshSave.h"

using namespace game;
using platform::ControlScheme;
using platform::RectTransform;
using platform::TouchControl;
using platform::TouchLayout;
using platform::Vec2;

namespace {

constexpr float kFrame = 1.f / 60.f;
// The whole suite works in pixels of this screen with y growing upwards, which is why Finger
// divides by these sizes and flips y.
constexpr int kW = 1280, kH = 720;

// Each test gets a fresh save and its own settings store. The world is the part that Boot replaces
// while the store stays open, so a second Boot within a test plays the part of a restart.
class TouchLayoutEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Time::Reset();
        platform::Screen::Set(kW, kH);
        dir_ = testing_support::OpenFreshSave();
        platform::SettingsStore::OpenDefault(dir_ / "settings.db");
        Boot();
    }
    void TearDown() override {
        world_.reset();
        // The time scale is global and outlives the world, so it is put back for whichever test
        // runs next.
        platform::Time::SetTimeScale(1.f);
    }
    // A fresh start of the game on the same stored settings.
    void Boot() {
        // The old world goes first: the assignment below would otherwise construct the new one
        // while the old still stood.
        world_.reset();
        world_ = std::make_unique<platform::World>();
        ASSERT_NE(platform::Content::Instantiate("ui/SettingUI"), nullptr);
        // The old pointer died with its world, so it is fetched again on each start. Tests must do
        // the same with editor and control pointers they took before a Boot.
        screen = SettingUI::Instance();
        ASSERT_NE(screen, nullptr);
        Seconds(0.05f);
    }
    // The half rounds to the nearest whole frame, where a plain cast could drop one: 0.3 s is 18
    // frames, 0.05 s is 3, and kFrame is exactly 1.
    void Seconds(float s) { world_->Step(static_cast<int>(s / kFrame + 0.5f), kFrame); }
    // Fingers as SDL reports them: normalised, from the top left.
    static void Finger(Uint32 type, SDL_FingerID id, Vec2 px) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = px.x / kW;
        // The suite's y runs from the bottom, SDL's from the top: 180 px up a 720 px screen
        // becomes 1 - 0.25 = 0.75.
        e.tfinger.y = 1.f - px.y / kH;
        platform::Input::Get().QueueEvent(e);
    }
    // The press and the release are queued in different frames, and six more frames let the tap
    // take effect before the caller checks anything.
    void Tap(Vec2 at) {
        Finger(SDL_FINGERDOWN, 0, at);
        Seconds(kFrame);
        Finger(SDL_FINGERUP, 0, at);
        Seconds(0.1f);
    }
    void Drag(Vec2 from, Vec2 to, SDL_FingerID id = 0) {
        Finger(SDL_FINGERDOWN, id, from);
        Seconds(kFrame);
        // Ten moves, one a frame, so the editor sees a path and not a jump: from x 1000 to 640 the
        // finger goes by 36 px a frame. The last move lands on the target itself, so lifting there
        // adds no motion.
        for (int i = 1; i <= 10; ++i) {
            Finger(SDL_FINGERMOTION, id, from + (to - from) * (static_cast<float>(i) / 10.f));
            Seconds(kFrame);
        }
        Finger(SDL_FINGERUP, id, to);
        Seconds(kFrame);
    }
    static Vec2 Centre(const RectTransform* rt) { return rt->screenRect().center(); }
    static Vec2 Centre(const platform::Component* c) { return Centre(RectTransform::Of(c->gameObject())); }
    // Opens the settings and the editor with fingers, as a player does.
    TouchLayoutEditor* OpenEditor() {
        SettingUI::Show();
        Seconds(0.3f);
        Tap(Centre(screen->touchLayoutButton.Get()));
        TouchLayoutEditor* e = screen->touchLayoutEditor();
        // A closed editor counts as none, so the ASSERT_NE in each test also proves that the tap
        // opened it.
        return e && e->isOpen() ? e : nullptr;
    }
    // Gives null for a control that the scheme being edited doesn't show, as the wheel is under
    // the button scheme.
    RectTransform* Control(TouchControl c) const { return screen->touchLayoutEditor()->ControlRect(c); }
    static const TouchLayout& Live() { return platform::DrivingControls::Get().touchLayout(); }

    std::filesystem::path dir_;
    std::unique_ptr<platform::World> world_;
    SettingUI* screen = nullptr;
};

TEST_F(TouchLayoutEditorTest, AFingerDragMovesAControlAtOnceAndTheStoreKeepsItAcrossARestart) {
    TouchLayoutEditor* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_FLOAT_EQ(screen->canvasGroup->alpha(), 0.f) << "the settings panel steps aside";
    EXPECT_EQ(editor->scheme(), ControlScheme::Buttons);
    RectTransform* brake = Control(TouchControl::Brake);
    ASSERT_NE(brake, nullptr);
    EXPECT_EQ(Control(TouchControl::Wheel), nullptr) << "the button scheme shows no wheel";

    const Vec2 from = Centre(brake);
    // The y stays the same, so only the x of the placement is put to the test.
    Drag(from, {kW / 2.f, from.y});
    EXPECT_NEAR(Centre(brake).x, kW / 2.f, 1.f) << "it follows the finger";
    // Kept by value: it must still hold the first run's placement after Boot has replaced the
    // world.
    const platform::TouchPlacement moved = Live().Get(ControlScheme::Buttons, TouchControl::Brake);
    EXPECT_LT(moved.offset.x, -300.f) << "on the driving controls at once";
    // Checked before DONE is tapped, so the save has to come from lifting the finger and not from
    // leaving the editor.
    EXPECT_EQ(StoredSettings::TouchLayout(), Live()) << "stored as the finger lifted";
    EXPECT_TRUE(Live().IsDefault(ControlScheme::SteeringWheel)) << "each scheme has its own";

    // DONE brings the settings back; closing them keeps it.
    Tap(Centre(editor->doneButton.Get()));
    EXPECT_FALSE(editor->isOpen());
    EXPECT_FLOAT_EQ(screen->canvasGroup->alpha(), 1.f);
    screen->closeButton->Press();
    Seconds(0.3f);

    Boot();
    EXPECT_EQ(Live().Get(ControlScheme::Buttons, TouchControl::Brake), moved) << "the game starts with it";
    // The first editor and its controls went with the old world, so both are looked up anew.
    editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_NEAR(Centre(Control(TouchControl::Brake)).x, kW / 2.f, 1.f) << "and the editor shows it there";
}

TEST_F(TouchLayoutEditorTest, NoControlCoversAnotherOrTheHudsWidgetsOrLeavesItsRoom) {
    TouchLayoutEditor* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    RectTransform* gas = Control(TouchControl::Gas);
    RectTransform* brake = Control(TouchControl::Brake);
    // The brake isn't dragged inside the loop, so this one box serves for all the cases.
    const platform::UIRect brakeBox = brake->screenRect();

    struct Case {
        const char* name;
        Vec2 to;  // where the gas's centre is dragged
    };
    // The targets are worked out once, from where the gas first stands. The drags start from
    // wherever the case before left it, so a later case doesn't begin at the default place.
    const Case cases[] = {
        {"onto the brake beside it", Centre(brake)},
        {"up under the nitro button above it", Centre(gas) + Vec2(0, 0.6f * gas->screenRect().height)},
        {"off the bottom of the screen", Centre(gas) - Vec2(0, kH)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drag(Centre(gas), c.to);
        const platform::UIRect g = gas->screenRect();
        // Two boxes overlap only if their intersection has both width and height. Edges may touch
        // within half a pixel: a strip 40 px wide and 0.3 px high passes.
        EXPECT_TRUE(g.Intersect(brakeBox).width <= 0.5f || g.Intersect(brakeBox).height <= 0.5f);
        EXPECT_GE(g.y, 0.f);
        EXPECT_LE(g.max().x, kW + 0.5f);
        for (const char* hud : {"Nos", "Speedometer"}) {
            const platform::GameObject* n = platform::GameObject::Find(hud);
            ASSERT_NE(n, nullptr) << hud << " is shown in the editor";
            const platform::UIRect o = RectTransform::Of(*n)->screenRect();
            const platform::UIRect x = g.Intersect(o);
            EXPECT_TRUE(x.width <= 0.5f || x.height <= 0.5f) << hud;
        }
    }

    // Far up the screen: it keeps to the lower part of the HUD's safe area,
    // below the HUD's bars.
    Drag(Centre(brake), {kW / 2.f, 1.f});  // first out of the way
    Drag(Centre(brake), {kW / 2.f, kH - 1.f});
    // The preview's rectangle stands for the safe area, and the brake's top edge must stop at the
    // share of it left below the bars. With a top share of 0.25, say, an area 720 px high from y 0
    // would stop it at 540.
    const platform::UIRect safe = editor->preview->screenRect();
    EXPECT_NEAR(brake->screenRect().max().y, safe.y + safe.height * (1.f - TouchLayout::kTopShare), 1.f);
}

TEST_F(TouchLayoutEditorTest, TwoFingersOrTheSliderSizeAControlWithinItsLimitsAndResetPutsTheSchemeBack) {
    TouchLayoutEditor* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    Tap(Centre(editor->wheelToggle.Get()));
    ASSERT_EQ(editor->scheme(), ControlScheme::SteeringWheel);
    RectTransform* wheel = Control(TouchControl::Wheel);
    ASSERT_NE(wheel, nullptr);
    // Centre and width are taken before any change: the finger positions are measured from them,
    // and the reset at the end must bring the wheel back to this centre.
    const Vec2 c = Centre(wheel);
    const float w = wheel->screenRect().width;

    // Two fingers on the wheel drawn together: smaller, down to 60 % at most.
    Finger(SDL_FINGERDOWN, 1, c - Vec2(0.3f * w, 0));
    // The fingers land 0.6 of the wheel's width apart, which is the distance the later scales are
    // measured against.
    Finger(SDL_FINGERDOWN, 2, c + Vec2(0.3f * w, 0));
    Seconds(kFrame);
    Finger(SDL_FINGERMOTION, 1, c - Vec2(0.24f * w, 0));
    Finger(SDL_FINGERMOTION, 2, c + Vec2(0.24f * w, 0));
    Seconds(kFrame);
    // The gap went from 0.6 w to 0.48 w, and 0.48 / 0.6 = 0.8.
    EXPECT_NEAR(Live().Get(ControlScheme::SteeringWheel, TouchControl::Wheel).scale, 0.8f, 0.02f);
    // Now the gap is 0.02 w, which would ask for a scale of about 0.03, so the lower limit has to
    // hold.
    Finger(SDL_FINGERMOTION, 1, c - Vec2(0.01f * w, 0));
    Finger(SDL_FINGERMOTION, 2, c + Vec2(0.01f * w, 0));
    Seconds(kFrame);
    Finger(SDL_FINGERUP, 1, c);
    Finger(SDL_FINGERUP, 2, c);
    Seconds(kFrame);
    EXPECT_FLOAT_EQ(Live().Get(ControlScheme::SteeringWheel, TouchControl::Wheel).scale, TouchLayout::kMinScale);
    EXPECT_FLOAT_EQ(editor->sizeSlider->value(), TouchLayout::kMinScale) << "the slider shows the picked control";
    EXPECT_EQ(StoredSettings::TouchLayout(), Live());

    // The slider: 110 % fits below the lights button; its far end would put
    // the wheel over the lights, so the wheel stays, and the slider says so.
    const platform::UIRect slider = RectTransform::Of(editor->sizeSlider->gameObject())->screenRect();
    auto at = [&slider](float scale) {
        // Maps a scale to its place on the track: the smallest is the left end at 0, the largest
        // the right end at 1.
        const float along = (scale - TouchLayout::kMinScale) / (TouchLayout::kMaxScale - TouchLayout::kMinScale);
        return Vec2(slider.x + along * slider.width, slider.center().y);
    };
    Tap(at(1.1f));
    // The tap falls on a pixel, so the scale is only near 1.1. The value actually reached is kept,
    // because the refused tap below must leave exactly that.
    const float scale = Live().Get(ControlScheme::SteeringWheel, TouchControl::Wheel).scale;
    EXPECT_NEAR(scale, 1.1f, 0.01f);
    Tap(at(TouchLayout::kMaxScale));
    // A size that doesn't fit is refused whole: the wheel is not grown to the largest size that
    // would still fit.
    EXPECT_FLOAT_EQ(Live().Get(ControlScheme::SteeringWheel, TouchControl::Wheel).scale, scale);
    EXPECT_FLOAT_EQ(editor->sizeSlider->value(), scale);

    Tap(Centre(editor->resetButton.Get()));
    EXPECT_TRUE(Live().IsDefault(ControlScheme::SteeringWheel));
    EXPECT_TRUE(StoredSettings::TouchLayout().IsDefault(ControlScheme::SteeringWheel));
    EXPECT_NEAR(glm::distance(Centre(wheel), c), 0.f, 0.5f);
}

TEST_F(TouchLayoutEditorTest, AStoredLayoutThatIsNoLayoutIsRefusedAndTheSettingsDefaultsPutEveryLayoutBack) {
    // This is valid JSON with the wrong shape, written straight to the store, so the refusal has
    // to come from reading the layout and not from the parser.
    platform::SettingsStore::Default().SetJson(StoredSettings::TOUCH_LAYOUT_KEY, nlohmann::json::parse(R"({"buttons": 3})"));
    {
        // The capture lives only in this block, so it hears this one read and nothing of the
        // editor's work below.
        platform::LogCapture log;
        EXPECT_EQ(StoredSettings::TouchLayout(), TouchLayout());
        EXPECT_TRUE(log.HasError("Settings: the stored touch layout is refused (/buttons: not an object); the "
                                 "controls keep their first places"));
    }

    TouchLayoutEditor* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    RectTransform* gas = Control(TouchControl::Gas);
    Drag(Centre(gas), Centre(gas) - Vec2(0, 40));  // down a little: it is at the bottom, so nowhere
    Drag(Centre(Control(TouchControl::Left)), Centre(Control(TouchControl::Left)) + Vec2(0, 60));
    // Without a layout that really changed, the check after DEFAULTS would pass even if the button
    // did nothing.
    ASSERT_FALSE(Live().IsDefault(ControlScheme::Buttons));

    // Closing the settings (Esc, the back key, X) closes the editor with them.
    screen->OnCloseButtn();
    Seconds(0.3f);
    EXPECT_FALSE(editor->isOpen());
    EXPECT_FALSE(editor->gameObject().activeSelf());

    SettingUI::Show();
    Seconds(0.3f);
    screen->OnDefaultsButtn();
    Seconds(0.3f);
    AlertPanel* alert = AlertPanel::instance();
    // The defaults wait for an answer in the alert. This must stop the test on failure, since the
    // next line goes through the pointer.
    ASSERT_TRUE(alert && alert->IsShowing());
    alert->okButton->Press();
    Seconds(0.3f);
    EXPECT_EQ(Live(), TouchLayout());
    EXPECT_EQ(StoredSettings::TouchLayout(), TouchLayout());
}

}  // namespace
