/*
 * Connects the settings widgets to the stored settings and to the live systems they change: audio,
 * driving controls, graphics, window and HUD. The widgets are wired once at creation, when the
 * stored quality and controls are also applied; opening then loads the current values into the
 * widgets, and each handler stores or applies one change. Music and sound differ, since their
 * handlers touch only the live levels and closing writes them to the progress. The flag open_
 * separates open from closing, and the single handle slide_ keeps the two slides from running
 * against each other. Sliders and toggles are mostly filled without notifying, so that showing a
 * value does not count as the player choosing it.
 */
#include "game/ui/SettingUI.h"

#include <algorithm>

#include "game/progress/UserProgress.h"
#include "game/ui/VolumeControl.h"
#include "game/ui/panels/AlertPanel.h"
#include "game/ui/panels/GameGui.h"
#include "game/ui/settings/HudLook.h"
#include "game/ui/settings/KeyBindingsPage.h"
#include "game/ui/settings/SettingsKey.h"
#include "game/ui/settings/StoredSettings.h"
#include "game/ui/settings/TouchLayoutEditor.h"
#include "platform/content/Content.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/DrivingControls.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UITween.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::SettingUI);

using platform::Time;

namespace {
// There may be no player car, for example in a menu, so the handlers test the result before using
// it.
platform::VehicleController* ActiveCar() { return platform::VehicleManager::Get().playerVehicle(); }

// The audio manager turns the live volumes; it sits on its own object.
VolumeControl* Volumes() {
    // Looked up by name on each call, so no pointer is kept that could outlive the manager.
    platform::GameObject* go = platform::GameObject::Find("AudioManager");
    return go ? go->GetComponent<VolumeControl>() : nullptr;
}
}  // namespace

// The strings are the names the fields are visited under. They are separate from the C++ names, so
// renaming a member does not rename its field. A widget left unset is allowed, and the code below
// tests each one before use.
void SettingUI::Reflect(platform::FieldVisitor& v) {
    v.Field("canvasGroup", canvasGroup);
    v.Field("panel", panel);
    v.Field("sensitivitySlider", sensitivitySlider);
    v.Field("musicSlider", musicSlider);
    v.Field("soundSlider", soundSlider);
    v.Field("controllerType", controllerType);
    v.Field("controllerUIToggle", controllerUIToggle);
    v.Field("controllerHandleToggle", controllerHandleToggle);
    v.Field("controllerDeviceToggle", controllerDeviceToggle);
    v.Field("qualityLowToggle", qualityLowToggle);
    v.Field("qualityNormalToggle", qualityNormalToggle);
    v.Field("qualityHighToggle", qualityHighToggle);
    v.Field("fullscreenToggle", fullscreenToggle);
    v.Field("vsyncToggle", vsyncToggle);
    v.Field("desktopOptions", desktopOptions);
    v.Field("closeButton", closeButton);
    v.Field("defaultsButton", defaultsButton);
    v.Field("controlsTab", controlsTab);
    v.Field("displayTab", displayTab);
    v.Field("keysTab", keysTab);
    v.Field("keysPage", keysPage);
    v.Field("hudScaleSlider", hudScaleSlider);
    v.Field("colourBlindToggle", colourBlindToggle);
    v.Field("touchLayoutButton", touchLayoutButton);
}

// Wiring comes first, then the stored state is applied, then the helper objects that outlive scene
// loads are made.
void SettingUI::OnSingletonCreate() {
    auto slider = [this](const platform::Ref<platform::Slider>& s, void (SettingUI::*fn)(float)) {
        // The handler captures this as a plain pointer, so the connection is kept in widgets_, a
        // member of the same object.
        if (s) widgets_.Add(s->onValueChanged.Connect([this, fn](float v) { (this->*fn)(v); }));
    };
    slider(musicSlider, &SettingUI::OnMusicSettingsValueChanged);
    slider(soundSlider, &SettingUI::OnSoundSettingsValueChanged);
    slider(sensitivitySlider, &SettingUI::OnSensitySettingsValueChanged);
    slider(hudScaleSlider, &SettingUI::OnHudScaleChanged);
    // Takes any callable rather than a member pointer, because the quality toggles have to pass a
    // fixed level and not the bool.
    auto toggle = [this](const platform::Ref<platform::Toggle>& t, auto fn) {
        if (t) widgets_.Add(t->onValueChanged.Connect([this, fn](bool on) { fn(*this, on); }));
    };
    toggle(controllerUIToggle, [](SettingUI& s, bool on) { s.OnControllerUISelected(on); });
    toggle(controllerHandleToggle, [](SettingUI& s, bool on) { s.OnControllerHandleSelected(on); });
    toggle(controllerDeviceToggle, [](SettingUI& s, bool on) { s.OnControllerDeviceSelected(on); });
    // Only the toggle that goes on acts. In a change from LOW to HIGH, the off report of LOW is
    // dropped and HIGH is applied once.
    toggle(qualityLowToggle, [](SettingUI& s, bool on) { if (on) s.OnQualitySettingsChanged(QualityType::LOW); });
    toggle(qualityNormalToggle, [](SettingUI& s, bool on) { if (on) s.OnQualitySettingsChanged(QualityType::NORMAL); });
    toggle(qualityHighToggle, [](SettingUI& s, bool on) { if (on) s.OnQualitySettingsChanged(QualityType::HIGH); });
    toggle(fullscreenToggle, [](SettingUI& s, bool on) { s.OnFullscreenChanged(on); });
    toggle(vsyncToggle, [](SettingUI& s, bool on) { s.OnVSyncChanged(on); });
    toggle(colourBlindToggle, [](SettingUI& s, bool on) { s.OnColourBlindChanged(on); });
    auto button = [this](const platform::Ref<platform::Button>& b, auto fn) {
        if (b) widgets_.Add(b->onClick.Connect([this, fn] { fn(*this); }));
    };
    button(closeButton, [](SettingUI& s) { s.OnCloseButtn(); });
    button(defaultsButton, [](SettingUI& s) { s.OnDefaultsButtn(); });
    // The tabs look up the GUI at the click and ask for a page by name, so a tab does nothing
    // while no GUI exists.
    button(controlsTab, [](SettingUI&) { if (GameGui* g = GameGui::Instance()) g->pushPanel("ControlsPage"); });
    button(displayTab, [](SettingUI&) { if (GameGui* g = GameGui::Instance()) g->pushPanel("DisplayPage"); });
    button(keysTab, [](SettingUI&) { if (GameGui* g = GameGui::Instance()) g->pushPanel("KeysPage"); });
    button(touchLayoutButton, [](SettingUI& s) { s.OnTouchLayoutButtn(); });

    // The stored quality holds from the first frame, before any scene with traffic opens.
    quality_.Apply(StoredSettings::Quality());
    StoredSettings::ApplyControls(ActiveCar());
    // Esc and the back key live on an object that stays active while the screen is closed.
    platform::GameObject* keys = platform::GameObject::Create("SettingsKey");
    keys->DontDestroyOnLoad();
    keys->AddComponent<SettingsKey>();
    // The layout editor sizes itself as the HUD does, so it is a canvas of its own beside this one.
    if (touchLayoutButton) {
        if (platform::GameObject* editor = platform::Content::Instantiate("ui/TouchLayoutEditor")) {
            editor->SetActive(false);
            editor->DontDestroyOnLoad();
            layoutEditor_ = editor->GetComponent<TouchLayoutEditor>();
            // The panel steps aside while the controls are moved, and comes back after.
            if (layoutEditor_)
                widgets_.Add(layoutEditor_->closed.Connect([this] {
                    // Alpha comes back in any case, but input only while the screen is open. An
                    // editor that reports its closing after the screen has closed leaves the group
                    // locked.
                    if (!canvasGroup) return;
                    canvasGroup->SetAlpha(1.f);
                    canvasGroup->SetInteractable(open_);
                }));
        }
    }
#ifdef __ANDROID__
    // ApplyWindowSettings has an empty body on Android, so these options would have no window to
    // act on.
    if (desktopOptions) desktopOptions->SetActive(false);
#endif
}

void SettingUI::OnStart() {
    // Starts closed, unless it was opened before its first frame.
    if (!open_) {
        gameObject().SetActive(false);
        if (canvasGroup) canvasGroup->SetInteractable(false);
    }
    // Runs even when the screen starts closed, so a stored window choice takes effect without the
    // player opening the settings.
    ApplyWindowSettings();
}

void SettingUI::Show() {
    if (SettingUI* s = Instance())
        s->Open();
    else
        platform::Log::Error("The settings screen is not in the game; it cannot open");
}

bool SettingUI::isOpen() const { return open_; }

void SettingUI::Open() {
    // Opened twice, it would put the sliders back on the stored volumes.
    if (open_) return;
    open_ = true;
    // SetValue, unlike the WithoutNotify calls further down, can reach the volume handlers, which
    // brings the live levels in line with the stored ones.
    if (musicSlider) musicSlider->SetValue(UserProgress::MusicVolume());
    if (soundSlider) soundSlider->SetValue(UserProgress::SoundVolume());
    // The screen shows the scheme the player chose last (stored), not a fresh start.
    const ControllerType stored = StoredSettings::Controller();
    // The toggles are set silently and the scheme is then applied by a direct call, so it is
    // applied once whichever toggle was on before.
    ShowControllerToggle(stored);
    ChangeControllerType(stored);
    ShowQualityToggle(quality_.current());
    // The window as it is (the command line may have chosen it).
    const platform::Renderer* r = platform::Renderer::Current();
    const bool full = r ? r->window().fullScreen() : StoredSettings::FullScreen();
    const bool vsync = r ? r->window().vsync() : StoredSettings::VSync();
    // Silent on purpose: if the command line had opened the window full screen, a notifying call
    // would run OnFullscreenChanged and store that as the player's own choice.
    if (fullscreenToggle) fullscreenToggle->SetIsOnWithoutNotify(full);
    if (vsyncToggle) vsyncToggle->SetIsOnWithoutNotify(vsync);
    if (hudScaleSlider) hudScaleSlider->SetValueWithoutNotify(StoredSettings::HudScale());
    if (colourBlindToggle) colourBlindToggle->SetIsOnWithoutNotify(StoredSettings::ColourBlind());
    gameObject().SetActive(true);
    // A page that is already up is kept; the controls page is only the fallback for an empty GUI.
    if (GameGui* gui = GameGui::Instance(); gui && !gui->Current()) gui->pushPanel("ControlsPage");
    // A close still sliding out would shut the screen again when it lands.
    slide_.Kill();
    if (panel) {
        // The callback holds a Ref to the group and not this, so it can test whether the group
        // still exists when the slide lands.
        platform::Ref<platform::CanvasGroup> group = canvasGroup;
        // The time scale drops to 0 below, and a tween on scaled time would then stand still and
        // never unlock the group. Input stays off until the panel has landed.
        slide_ = platform::UITween::AnchorPosY(*panel, kShownY, kSlideDuration).SetUnscaled().OnComplete([group] {
            if (group) group->SetInteractable(true);
        });
    } else if (canvasGroup) {
        canvasGroup->SetInteractable(true);
    }
    Time::SetTimeScale(0.f);
    platform::Log::Info("Settings opened");
}

void SettingUI::OnCloseButtn() {
    // A second press during the slide out stops here, so the volumes are not stored twice and the
    // slide does not restart.
    if (!open_) return;
    // The editor goes first, while open_ is still true. Its closed handler may unlock the group,
    // and the lock below then has the last word.
    if (layoutEditor_ && layoutEditor_->isOpen()) layoutEditor_->Close();
    open_ = false;
    // Has to come before the slide: this tween is not unscaled, so it needs running time to reach
    // the end and switch the object off.
    Time::SetTimeScale(1.f);
    if (canvasGroup) canvasGroup->SetInteractable(false);
    slide_.Kill();
    if (panel) {
        platform::Ref<SettingUI> self(this);
        slide_ = platform::UITween::AnchorPosY(*panel, kHiddenY, kSlideDuration).OnComplete([self] {
            // The screen may have been destroyed or opened again before the slide lands, so both
            // are checked before it is switched off.
            if (self && !self->open_) self->gameObject().SetActive(false);
        });
    } else {
        gameObject().SetActive(false);
    }
    // With no slider, the stored volume is read and written back unchanged.
    const float music = musicSlider ? musicSlider->value() : UserProgress::MusicVolume();
    const float sound = soundSlider ? soundSlider->value() : UserProgress::SoundVolume();
    UserProgress::SetMusicVolume(music);
    UserProgress::SetSoundVolume(sound);
    platform::Log::Info("Settings closed: music {:.2f}, sound {:.2f}, controls {}", music, sound,
                        ControllerTypeName(controllerType));
}

// Changes the live level only; the value is stored in OnCloseButtn. With no audio manager the move
// is not heard, but the slider's value is still stored on closing.
void SettingUI::OnMusicSettingsValueChanged(float v) {
    if (VolumeControl* vc = Volumes()) vc->SetMusicVolume(v);
}

void SettingUI::OnSoundSettingsValueChanged(float v) {
    if (VolumeControl* vc = Volumes()) vc->SetSoundVolume(v);
}

// Stored whether or not there is a car, so a choice made without one is not lost.
void SettingUI::OnSensitySettingsValueChanged(float v) {
    if (platform::VehicleController* car = ActiveCar()) car->SetSteeringSensitivity(v);
    StoredSettings::SetSensitivity(v);
}

void SettingUI::OnQualitySettingsChanged(QualityType qualityType) {
    // Choosing the level already in force neither applies nor stores anything.
    if (qualityType == quality_.current()) return;
    quality_.Apply(qualityType);
    StoredSettings::SetQuality(qualityType);
}

void SettingUI::OnControllerUISelected(bool isOn) {
    if (isOn) ChangeControllerType(ControllerType::UI);
}

void SettingUI::OnControllerHandleSelected(bool isOn) {
    if (isOn) ChangeControllerType(ControllerType::HANDLE);
}

// Follows the steps of ChangeControllerType but also calibrates the tilt. Opening the screen on a
// stored DEVICE scheme goes through ChangeControllerType instead, so the calibration made here is
// not replaced by that path.
void SettingUI::OnControllerDeviceSelected(bool isOn) {
    if (!isOn) return;
    // Tilt keeps the slider's range as it was.
    controllerType = ControllerType::DEVICE;
    StoredSettings::SetController(controllerType);
    platform::DrivingControls& controls = platform::DrivingControls::Get();
    controls.SetScheme(platform::ControlScheme::Tilt);
    // The way the player holds the phone now is straight ahead.
    controls.tilt().Calibrate();
}

// Keeps four things in step: the field that the touch editor and the closing log read, the stored
// choice, the live driving scheme and the sensitivity slider.
void SettingUI::ChangeControllerType(ControllerType type) {
    controllerType = type;
    StoredSettings::SetController(type);
    platform::DrivingControls::Get().SetScheme(StoredSettings::SchemeFor(type));
    ChangeSensityType(type);
}

// HANDLE moves only the slider's limits, UI sets limits and value, and DEVICE leaves both alone.
void SettingUI::ChangeSensityType(ControllerType type) {
    platform::Slider* s = sensitivitySlider.Get();
    if (!s) return;
    switch (type) {
        case ControllerType::HANDLE: {
            const platform::Vec2 range =
                platform::DrivingControls::Get().SensitivityRange(platform::ControlScheme::SteeringWheel);
            s->SetRange(range.x, range.y);
            break;
        }
        case ControllerType::UI: {
            s->SetRange(kButtonsSensitivityMin, kButtonsSensitivityMax);
            const platform::VehicleController* car = ActiveCar();
            // The range is set first so that the value falls into the new limits. The car's own
            // sensitivity wins, then the stored one, then 1; with no car and nothing stored the
            // slider stands at 1, the top of its 0.5 to 1 range.
            s->SetValue(car ? car->steeringSensitivity() : StoredSettings::Sensitivity().value_or(1.f));
            break;
        }
        case ControllerType::DEVICE: break;
    }
}

// Writes all three toggles, so exactly one of those present is on. A notifying call would come
// back through the handlers, and for DEVICE it would calibrate the tilt again.
void SettingUI::ShowControllerToggle(ControllerType type) {
    if (controllerUIToggle) controllerUIToggle->SetIsOnWithoutNotify(type == ControllerType::UI);
    if (controllerHandleToggle) controllerHandleToggle->SetIsOnWithoutNotify(type == ControllerType::HANDLE);
    if (controllerDeviceToggle) controllerDeviceToggle->SetIsOnWithoutNotify(type == ControllerType::DEVICE);
}

void SettingUI::ShowQualityToggle(QualityType q) {
    if (qualityLowToggle) qualityLowToggle->SetIsOnWithoutNotify(q == QualityType::LOW);
    if (qualityNormalToggle) qualityNormalToggle->SetIsOnWithoutNotify(q == QualityType::NORMAL);
    if (qualityHighToggle) qualityHighToggle->SetIsOnWithoutNotify(q == QualityType::HIGH);
}

void SettingUI::OnFullscreenChanged(bool on) {
    // Stored first, because ApplyWindowSettings takes no argument and reads the stored value.
    StoredSettings::SetFullScreen(on);
    ApplyWindowSettings();
}

void SettingUI::OnVSyncChanged(bool on) {
    StoredSettings::SetVSync(on);
    ApplyWindowSettings();
}

void SettingUI::OnHudScaleChanged(float scale) {
    StoredSettings::SetHudScale(scale);
    HudLook::Apply();
}

void SettingUI::OnColourBlindChanged(bool on) {
    StoredSettings::SetColourBlind(on);
    HudLook::Apply();
}

TouchLayoutEditor* SettingUI::touchLayoutEditor() const { return layoutEditor_.Get(); }

void SettingUI::OnTouchLayoutButtn() {
    TouchLayoutEditor* editor = layoutEditor_.Get();
    if (!editor) {
        platform::Log::Error("The touch layout editor is not in the game; it cannot open");
        return;
    }
    // The scheme picked last on the page is the one shown first.
    editor->Open(StoredSettings::SchemeFor(controllerType));
    // Hides the panel only if the editor really opened, since it is the editor's closed signal
    // that brings the panel back. The object stays active and open_ stays true, so the game
    // remains paused behind the editor.
    if (editor->isOpen() && canvasGroup) {
        canvasGroup->SetAlpha(0.f);
        canvasGroup->SetInteractable(false);
    }
}

void SettingUI::ApplyWindowSettings() {
#ifndef __ANDROID__
    platform::Renderer* r = platform::Renderer::Current();
    if (!r || r->window().isOffscreen()) return;
    platform::Window& w = r->window();
    // The stored value is optional. With nothing stored the window stays as it is, which lets a
    // command line choice stand; with false stored and a full screen window, the window is
    // switched back. Equal values make no call.
    if (const auto full = StoredSettings::StoredFullScreen(); full && w.fullScreen() != *full) w.SetFullScreen(*full);
    if (const auto vsync = StoredSettings::StoredVSync(); vsync && w.vsync() != *vsync) w.SetVSync(*vsync);
#endif
}

void SettingUI::OnDefaultsButtn() {
    // The answer can come after the screen is gone, so the callback holds a Ref and tests it.
    // While no alert exists the callback never runs, and nothing is reset.
    platform::Ref<SettingUI> self(this);
    AlertPanel::Show("RESET SETTINGS", "Put the volumes, the controls and the picture back as they first were?",
                     [self](bool yes) {
                         if (yes && self) self->ResetToDefaults();
                     },
                     true);
}

void SettingUI::ResetToDefaults() {
    // Goes through the volume handlers to the live levels; the stored volumes follow when the
    // screen closes.
    if (musicSlider) musicSlider->SetValue(1.f);
    if (soundSlider) soundSlider->SetValue(1.f);
    ShowControllerToggle(ControllerType::UI);
    // Must come before the sensitivity: it puts the car's value into the slider. With a car at 0.7
    // the slider shows 0.7 here, and the next line takes it to 1.
    ChangeControllerType(ControllerType::UI);
    if (sensitivitySlider) sensitivitySlider->SetValue(1.f);
    OnQualitySettingsChanged(StoredSettings::DefaultQuality());
    ShowQualityToggle(quality_.current());
    // Writes definite values instead of clearing them, because ApplyWindowSettings skips a setting
    // that has nothing stored. One call below then covers both.
    StoredSettings::SetFullScreen(false);
    StoredSettings::SetVSync(true);
    if (fullscreenToggle) fullscreenToggle->SetIsOnWithoutNotify(false);
    if (vsyncToggle) vsyncToggle->SetIsOnWithoutNotify(true);
    ApplyWindowSettings();
    StoredSettings::SetHudScale(1.f);
    StoredSettings::SetColourBlind(false);
    if (hudScaleSlider) hudScaleSlider->SetValueWithoutNotify(1.f);
    if (colourBlindToggle) colourBlindToggle->SetIsOnWithoutNotify(false);
    HudLook::Apply();
    StoredSettings::SetTouchLayout({});
    // The empty layout goes to the store and to the live controls, so the change shows at once and
    // also lasts.
    platform::DrivingControls::Get().SetTouchLayout({});
    // The keys page does its own reset when there is one; otherwise the defaults are written to
    // the store and the live controls directly.
    if (keysPage) {
        keysPage->ResetKeys();
    } else {
        StoredSettings::SetBindings(platform::InputBindings::Defaults());
        platform::DrivingControls::Get().SetBindings(platform::InputBindings::Defaults());
    }
    platform::Log::Info("Settings back to their first values");
}

}  // namespace game
