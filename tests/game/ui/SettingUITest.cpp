/*
 * Works the settings screen as a player would and checks that choices reach the live game, are
 * stored and return after a restart. Controls on the screen write through StoredSettings and
 * UserProgress and act on shared objects such as DrivingControls, RenderQuality and the minimap.
 * Boot() stands for a restart: it builds a new world and screen on the same stored files. The
 * screen pauses the game, so its slide runs on the real clock and tests wait for it after opening
 * or closing. The later tests check the palette and the reading of bad stored values without a
 * screen.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/progress/UserProgress.h"
#include "game/ui/SettingUI.h"
#include "game/ui/VolumeControl.h"
#include "game/ui/panels/AlertPanel.h"
#include "game/ui/settings/HudLook.h"
#include "game/ui/settings/KeyBindingsPage.h"
#include "platform/minimap/Minimap.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "game/ui/settings/StoredSettings.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/Label.h"
#include "platform/content/Content.h"
#include "platform/content/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/DrivingControls.h"
#include "platform/render/RenderQuality.h"
#include "platform/save/SettingsStore.h"
#include "platform/traffic/TrafficSpawner.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "support/FreshSave.h"

using namespace game;
using platform::ControlScheme;
using platform::Time;

namespace {

constexpr float kFrame = 1.f / 60.f;

// Stands in for the audio manager: the live volumes the screen sets.
class FakeVolumes : public platform::Behaviour, public VolumeControl {
    TARMAQ_COMPONENT(FakeVolumes)
public:
    void SetMusicVolume(float v) override { music = v; }
    void SetSoundVolume(float v) override { sound = v; }
    // A value of -1 means no volume has arrived yet, since the tests set volumes above 0.
    float music = -1.f, sound = -1.f;
};

class SettingUITest : public ::testing::Test {
protected:
    // Both stores are opened before Boot(), because the screen reads and applies stored choices as
    // it starts.
    void SetUp() override {
        Time::Reset();
        dir_ = testing_support::OpenFreshSave();
        platform::SettingsStore::OpenDefault(dir_ / "settings.db");
        Boot();
    }
    void TearDown() override {
        // The world goes first, so nothing in it is still running when the shared time scale and
        // render quality are put back.
        world_.reset();
        Time::SetTimeScale(1.f);
        platform::RenderQuality::Current() = {};
    }
    // A fresh start of the game on the same stored settings.
    void Boot() {
        // The old world is destroyed before the new one is built, so the two never exist side by
        // side.
        world_.reset();
        world_ = std::make_unique<platform::World>();
        // Made before the screen, so the screen can find a volume control when it looks for one.
        volumes = platform::GameObject::Create("AudioManager")->AddComponent<FakeVolumes>();
        ASSERT_NE(platform::Content::Instantiate("ui/SettingUI"), nullptr);
        screen = SettingUI::Instance();
        ASSERT_NE(screen, nullptr);
        Seconds(0.05f);  // its first run closes it
    }
    // Rounds to whole frames: 0.05 seconds is 3 steps and 0.3 is 18.
    void Seconds(float s) { world_->Step(static_cast<int>(s / kFrame + 0.5f), kFrame); }
    void Open() {
        SettingUI::Show();
        Seconds(0.3f);
    }
    void Close() {
        screen->closeButton->Press();
        Seconds(0.3f);
    }
    // Switches a toggle on and never off. The others of its group go off by themselves, as the
    // wheel and buttons toggles show below.
    static void Pick(const platform::Ref<platform::Toggle>& t) { t->SetIsOn(true); }
    // The slider's limits as a pair, with the minimum in x and the maximum in y.
    platform::Vec2 Range() const { return {screen->sensitivitySlider->minValue(), screen->sensitivitySlider->maxValue()}; }
    static ControlScheme Scheme() { return platform::DrivingControls::Get().scheme(); }

    std::filesystem::path dir_;
    std::unique_ptr<platform::World> world_;
    // Both pointers belong to the current world, and Boot() replaces them. A copy kept from before
    // a Boot() would dangle.
    FakeVolumes* volumes = nullptr;
    SettingUI* screen = nullptr;
};

TEST_F(SettingUITest, OpenPausesAndSlidesInThenCloseUnpausesAndStoresTheVolumes) {
    EXPECT_FALSE(screen->gameObject().activeSelf()) << "it starts closed";
    // A scale other than 1, so that the check after closing can tell a reset from a restore.
    Time::SetTimeScale(0.5f);
    SettingUI::Show();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.f);
    EXPECT_FALSE(screen->canvasGroup->interactable()) << "locked while it slides in";
    Seconds(0.3f);
    EXPECT_TRUE(screen->canvasGroup->interactable()) << "the slide runs on the real clock while paused";
    EXPECT_FLOAT_EQ(screen->panel->anchoredPosition().y, SettingUI::kShownY);

    screen->musicSlider->SetValue(0.3f);
    screen->soundSlider->SetValue(0.6f);
    EXPECT_FLOAT_EQ(volumes->music, 0.3f) << "heard at once";
    EXPECT_FLOAT_EQ(volumes->sound, 0.6f);
    // 1 is what a fresh save reads, so the moved slider has not been stored yet.
    EXPECT_FLOAT_EQ(UserProgress::MusicVolume(), 1.f) << "stored only on close";

    Close();
    // Closing sets the scale to 1; it does not return to the 0.5 from before the screen opened.
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    EXPECT_FLOAT_EQ(UserProgress::MusicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(UserProgress::SoundVolume(), 0.6f);
    EXPECT_FALSE(screen->gameObject().activeSelf());

    Open();
    EXPECT_FLOAT_EQ(screen->musicSlider->value(), 0.3f) << "sliders open on the stored volumes";
}

// The screen once put the scheme back to buttons on every open and kept
// nothing, so a chosen wheel was lost at the next look and every restart.
TEST_F(SettingUITest, TheChosenSchemeAndSensitivityLastAcrossOpensAndRestarts) {
    Open();
    EXPECT_TRUE(screen->controllerUIToggle->isOn());
    Pick(screen->controllerHandleToggle);
    // Set after the wheel is picked, because the range for buttons ends at 1 and could not hold
    // 1.3.
    screen->sensitivitySlider->SetValue(1.3f);
    Close();
    EXPECT_EQ(Scheme(), ControlScheme::SteeringWheel);

    Open();
    EXPECT_TRUE(screen->controllerHandleToggle->isOn());
    EXPECT_FALSE(screen->controllerUIToggle->isOn());
    EXPECT_EQ(Scheme(), ControlScheme::SteeringWheel);
    EXPECT_FLOAT_EQ(screen->sensitivitySlider->value(), 1.3f);
    Close();

    Boot();
    // Checked before the screen is opened, as the scheme must not wait for the player to visit the
    // settings.
    EXPECT_EQ(Scheme(), ControlScheme::SteeringWheel) << "applied as the game starts";
    EXPECT_EQ(StoredSettings::Controller(), ControllerType::HANDLE);
    // Sensitivity is optional, and a missing value becomes 0 here, so it fails the comparison.
    EXPECT_FLOAT_EQ(StoredSettings::Sensitivity().value_or(0.f), 1.3f);
    Open();
    EXPECT_TRUE(screen->controllerHandleToggle->isOn());
}

// Buttons use 0.5 to 1 and the wheel has a range of its own. Tilt has no effect on the slider, so
// the range it shows depends on the scheme picked before it, and both orders are tried.
TEST_F(SettingUITest, TheSensitivityRangeFollowsTheSchemeAndTiltLeavesItAlone) {
    const platform::Vec2 wheel = platform::DrivingControls::Get().SensitivityRange(ControlScheme::SteeringWheel);
    ASSERT_NE(wheel, platform::Vec2(0.5f, 1.f)) << "the wheel's range must differ for this test to tell";
    Open();
    EXPECT_EQ(Range(), platform::Vec2(0.5f, 1.f));

    Pick(screen->controllerHandleToggle);
    EXPECT_EQ(Range(), wheel);
    // The top of the wheel's range, a value that would be cut or moved if picking tilt changed the
    // limits.
    screen->sensitivitySlider->SetValue(wheel.y);
    Pick(screen->controllerDeviceToggle);
    EXPECT_EQ(Range(), wheel) << "tilt keeps the last scheme's range";
    EXPECT_FLOAT_EQ(screen->sensitivitySlider->value(), wheel.y);
    EXPECT_EQ(Scheme(), ControlScheme::Tilt);

    Pick(screen->controllerUIToggle);
    EXPECT_EQ(Range(), platform::Vec2(0.5f, 1.f));
    Pick(screen->controllerDeviceToggle);
    EXPECT_EQ(Range(), platform::Vec2(0.5f, 1.f));
    EXPECT_EQ(StoredSettings::Controller(), ControllerType::DEVICE);
}

TEST_F(SettingUITest, AQualityChoiceAppliesAtOnceAndAtTheNextStart) {
    auto* traffic = platform::GameObject::Create("Traffic")->AddComponent<platform::TrafficSpawner>();
    // Disabled so that no traffic is spawned. The test needs the density number and nothing else.
    traffic->SetEnabled(false);
    traffic->density = 40;
    Open();
    EXPECT_TRUE(screen->qualityHighToggle->isOn());
    // The quality toggles are on the display tab, so it is opened first.
    screen->displayTab->Press();
    Pick(screen->qualityLowToggle);
    const platform::RenderQuality& q = platform::RenderQuality::Current();
    EXPECT_LT(q.renderScale, 1.f);
    EXPECT_LT(q.drawDistance, 1.f);
    EXPECT_LT(q.particleDensity, 1.f);
    // Low quality halves the count: 40 becomes 20.
    EXPECT_EQ(traffic->density, 20);
    // Raises the scene-loaded event by hand, without loading a scene. Scaling again from the
    // current count would give 10.
    platform::SceneManager::sceneLoaded()("GameScene");  // another scene opens beside it
    EXPECT_EQ(traffic->density, 20) << "a spawner already scaled is not scaled again";
    Pick(screen->qualityHighToggle);
    EXPECT_EQ(traffic->density, 40) << "scaled from the authored count, not from the last one";
    Pick(screen->qualityLowToggle);
    Close();

    platform::RenderQuality::Current() = {};
    Boot();
    // Read from the store after a restart, so the last pick, low, is the one that was kept.
    EXPECT_EQ(StoredSettings::Quality(), QualityType::LOW);
    EXPECT_FLOAT_EQ(platform::RenderQuality::Current().renderScale, q.renderScale);
}

TEST_F(SettingUITest, DefaultsAsksFirstAndPutsEverythingBack) {
    Open();
    // Moves the scheme and the quality away from their defaults, so that putting them back can be
    // seen.
    Pick(screen->controllerHandleToggle);
    screen->displayTab->Press();
    Pick(screen->qualityLowToggle);
    screen->defaultsButton->Press();
    Seconds(0.3f);
    // The alert is part of the settings screen's template, so no separate one has to be made.
    AlertPanel* alert = AlertPanel::instance();
    ASSERT_TRUE(alert && alert->IsShowing());
    alert->cancelButton->Press();
    EXPECT_EQ(StoredSettings::Controller(), ControllerType::HANDLE) << "no: nothing changes";

    // Lets the first question close before the button asks again.
    Seconds(0.3f);
    screen->defaultsButton->Press();
    Seconds(0.3f);
    alert->okButton->Press();
    // Checked right after the press: the store and the toggles are put back by the answer itself,
    // without closing the screen.
    EXPECT_EQ(StoredSettings::Controller(), ControllerType::UI);
    EXPECT_TRUE(screen->controllerUIToggle->isOn());
    EXPECT_EQ(StoredSettings::Quality(), StoredSettings::DefaultQuality());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.f) << "the screen stays open and the game paused";
}

// Queues a key down and then a key up, using one event with its type changed in between. Neither
// is handled until the world steps, so a call is followed by Seconds(). Only the type and the
// scancode are filled in; the rest stays zero.
void PressKey(SDL_Scancode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = k;
    platform::Input::Get().QueueEvent(e);
    e.type = SDL_KEYUP;
    platform::Input::Get().QueueEvent(e);
}

// A missing button or label gives an empty text, so the comparison fails instead of crashing.
std::string Caption(const platform::Button* b) {
    const platform::Label* l = b ? b->gameObject().GetComponentInChildren<platform::Label>() : nullptr;
    return l ? l->text() : "";
}

TEST_F(SettingUITest, TheKeysPageRebindsOnAPressShowsTheConflictAndKeepsItAcrossRestarts) {
    using platform::InputAction;
    Open();
    // The page is hidden until its tab is chosen, and the wait lets it come up before its buttons
    // are used.
    screen->keysTab->Press();
    Seconds(0.3f);
    KeyBindingsPage* page = screen->keysPage.Get();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->gameObject().activeInHierarchy());
    EXPECT_EQ(Caption(page->keyButton(InputAction::Throttle)), "W / Up");

    page->keyButton(InputAction::Throttle)->Press();
    // From here the page waits for a key, and the next one pressed becomes the binding.
    EXPECT_TRUE(page->busy());
    PressKey(SDL_SCANCODE_H);
    Seconds(0.05f);
    EXPECT_FALSE(page->busy());
    // The new key replaces the whole binding, so W and Up are both gone. H belonged to the horn,
    // and a key has one owner, so the horn is left with none.
    EXPECT_EQ(Caption(page->keyButton(InputAction::Throttle)), "H");
    EXPECT_EQ(Caption(page->keyButton(InputAction::Horn)), "none");
    // Found by its name under the page, so renaming that object in the template breaks this test.
    const platform::Transform* notice = page->transform().Find("Notice");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->gameObject().GetComponent<platform::Label>()->text(), "H is now THROTTLE; HORN lost it");
    EXPECT_EQ(platform::DrivingControls::Get().bindings().KeyOwner(SDL_SCANCODE_H), InputAction::Throttle)
        << "applied at once";

    // Esc gives up a wait without closing the screen.
    page->keyButton(InputAction::Camera)->Press();
    PressKey(SDL_SCANCODE_ESCAPE);
    Seconds(0.05f);
    // The wait takes the Esc for itself. The camera keeps C, because giving up changes nothing.
    EXPECT_TRUE(screen->isOpen());
    EXPECT_EQ(Caption(page->keyButton(InputAction::Camera)), "C");
    Close();

    Boot();
    EXPECT_EQ(platform::DrivingControls::Get().bindings().KeyOwner(SDL_SCANCODE_H), InputAction::Throttle)
        << "stored and put back as the game starts";
    // The store is read as well as the live controls, so a binding that was applied but not saved
    // would be caught.
    EXPECT_EQ(StoredSettings::Bindings().KeysText(InputAction::Throttle), "H");

    Open();
    screen->keysTab->Press();
    Seconds(0.3f);
    // Unlike the defaults button, this one resets on the press without asking first. Store, live
    // controls and captions must all follow.
    screen->keysPage->resetButton()->Press();
    EXPECT_EQ(StoredSettings::Bindings(), platform::InputBindings::Defaults());
    EXPECT_EQ(platform::DrivingControls::Get().bindings(), platform::InputBindings::Defaults());
    EXPECT_EQ(Caption(screen->keysPage->keyButton(InputAction::Throttle)), "W / Up");
}

// The HUD size and palette reach a HUD already on screen, and a HUD made
// after a restart.
TEST_F(SettingUITest, HudSizeAndColourBlindPaletteApplyLiveAndLast) {
    // Builds the two HUD parts that the settings act on, a scaler and a minimap, and returns the
    // scaler. The minimap is reached through Minimap::Active().
    auto makeHud = [] {
        platform::GameObject* hud = platform::GameObject::Create("HUD");
        hud->AddComponent<platform::RectTransform>();
        auto* scaler = hud->AddComponent<platform::CanvasScaler>();
        platform::GameObject* map = platform::GameObject::Create("Minimap");
        map->AddComponent<platform::RectTransform>();
        map->AddComponent<platform::Minimap>();
        return scaler;
    };
    platform::CanvasScaler* scaler = makeHud();
    Seconds(0.05f);
    // Measured before any change and on a fixed screen size, so the factor of 1.5 can be checked
    // whatever the scaler's own base is.
    const float base = scaler->ScaleFor(2400.f, 1080.f);
    Open();
    screen->hudScaleSlider->SetValue(1.5f);
    EXPECT_FLOAT_EQ(scaler->ScaleFor(2400.f, 1080.f), base * 1.5f) << "at once";
    screen->hudScaleSlider->SetValue(0.3f);
    EXPECT_FLOAT_EQ(StoredSettings::HudScale(), 0.75f) << "kept inside 75-150 %";
    EXPECT_FLOAT_EQ(scaler->userScale(), 0.75f);
    screen->colourBlindToggle->SetIsOn(true);
    ASSERT_NE(platform::Minimap::Active(), nullptr);
    EXPECT_EQ(platform::Minimap::Active()->playerColor, HudLook::ColourBlind().player);
    EXPECT_EQ(platform::Minimap::Active()->alarmColor, HudLook::ColourBlind().alarm);
    // Full health, 100 of 100, takes the palette's full colour, so the health shade follows the
    // switch too.
    EXPECT_EQ(HudLook::HpShade(100, 100), HudLook::ColourBlind().hpFull);
    Close();

    Boot();
    // Boot() destroyed the first HUD, so the old pointer is replaced before it is used again.
    scaler = makeHud();
    Seconds(0.05f);
    HudLook::Apply();  // as the HUD does when it starts
    EXPECT_FLOAT_EQ(scaler->userScale(), 0.75f);
    EXPECT_EQ(platform::Minimap::Active()->playerColor, HudLook::ColourBlind().player);
    Open();
    EXPECT_TRUE(screen->colourBlindToggle->isOn());
    // The stored value is the limited 0.75, not the 0.3 that was asked for.
    EXPECT_FLOAT_EQ(screen->hudScaleSlider->value(), 0.75f);
}

// Each colour that tells things apart stays apart in lightness, which no
// colour-vision deficiency takes away (relative luminance, sRGB weights).
TEST(HudLookTest, TheColourBlindPaletteSeparatesEveryPairInLightness) {
    // Green weighs most and blue least: full green alone gives 0.7152 and full blue alone 0.0722.
    // Two colours can differ clearly in hue and still come out close here, which is what the test
    // rules out.
    auto lum = [](const platform::Color& c) { return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z; };
    const HudPalette& p = HudLook::ColourBlind();
    const platform::Color minimap[] = {p.player, p.police, p.alarm, p.zone};
    // Starting j at i + 1 compares each pair once and no colour with itself, which makes six pairs
    // out of four colours.
    for (size_t i = 0; i < 4; ++i)
        for (size_t j = i + 1; j < 4; ++j)
            EXPECT_GT(std::abs(lum(minimap[i]) - lum(minimap[j])), 0.04f) << i << " vs " << j;
    // The health colours are compared in the pairs that have to be told apart, with a wider gap
    // asked for between normal and damaged than between full and empty.
    EXPECT_GT(std::abs(lum(p.hpNormal) - lum(p.hpDamaged)), 0.3f);
    EXPECT_GT(std::abs(lum(p.hpFull) - lum(p.hpEmpty)), 0.1f);
}

// Two kinds of bad data are tried: well-formed JSON that names an unknown key, and a text that
// holds no bindings at all. Both must give the full default set, not a partly filled one.
TEST(StoredSettingsTest, StoredBindingsThatAreNoBindingsAreRefusedAndTheDefaultsHold) {
    const auto dir = testing_support::OpenFreshSave();
    platform::SettingsStore& s = platform::SettingsStore::OpenDefault(dir / "settings.db");
    s.SetJson(StoredSettings::BINDINGS_KEY, nlohmann::json::parse(R"({"throttle": {"keys": ["Warp"]}})"));
    platform::LogCapture log;
    EXPECT_EQ(StoredSettings::Bindings(), platform::InputBindings::Defaults());
    // The message names the entry and the wrong key, so a player's broken settings can be traced
    // from the log.
    EXPECT_TRUE(log.HasError("Settings: the stored key bindings are refused (\"throttle/keys\" names \"Warp\", "
                             "which is no key); the default keys hold"));
    s.SetString(StoredSettings::BINDINGS_KEY, "W");
    EXPECT_EQ(StoredSettings::Bindings(), platform::InputBindings::Defaults());
}

// Bad values are handled by kind. An unknown choice, such as 7 or -1, falls back to its default,
// and a number that is too large is cut to the limit, so 40 reads as kMaxSensitivity. A text where
// a number belongs reads as no value.
TEST(StoredSettingsTest, StoredValuesOutOfRangeReadAsSafeOnes) {
    const auto dir = testing_support::OpenFreshSave();
    platform::SettingsStore& s = platform::SettingsStore::OpenDefault(dir / "settings.db");
    s.SetInt(StoredSettings::CONTROLLER_TYPE_KEY, 7);
    s.SetInt(StoredSettings::QUALITY_KEY, -1);
    s.SetFloat(StoredSettings::SENSITIVITY_KEY, 40.f);
    EXPECT_EQ(StoredSettings::Controller(), ControllerType::UI);
    EXPECT_EQ(StoredSettings::Quality(), StoredSettings::DefaultQuality());
    EXPECT_FLOAT_EQ(StoredSettings::Sensitivity().value_or(0.f), StoredSettings::kMaxSensitivity);
    s.SetString(StoredSettings::SENSITIVITY_KEY, "fast");
    // No value, rather than a made-up one, leaves it to the caller to decide which sensitivity to
    // use.
    EXPECT_FALSE(StoredSettings::Sensitivity().has_value());
}

}  // namespace

// Stands outside the unnamed namespace, whose names can still be used without a prefix in the same
// source file.
TARMAQ_REGISTER_COMPONENT(FakeVolumes);
