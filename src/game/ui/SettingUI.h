#pragma once
// The settings screen, opened from the HUD and the garage (and with Esc or
// the phone's back key): music and sound volume, the touch driving scheme
// (buttons, steering wheel, tilt) with its steering sensitivity, the quality
// level and, on a desktop, full screen and vsync; the KEYS page rebinds
// every action's keys and controller inputs (KeyBindingsPage); the touch
// layout editor moves and sizes the on-screen controls (TouchLayoutEditor). It pauses the game while
// open and slides in and out. One instance lives for the whole run.
//
// The volumes are stored when the screen closes; the scheme, sensitivity,
// quality and window choices as they are made (StoredSettings), and the
// screen opens on the stored scheme.
#include "game/flow/PersistentSingleton.h"
#include "game/ui/settings/GraphicsQuality.h"
#include "game/ui/settings/SettingTypes.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Signal.h"
#include "platform/tween/Tween.h"

namespace platform {
class Button;
class CanvasGroup;
class GameObject;
class RectTransform;
class Slider;
class Toggle;
class VehicleController;
}  // namespace platform

namespace game {

class KeyBindingsPage;
class TouchLayoutEditor;

class SettingUI : public PersistentSingleton<SettingUI> {
    TARMAQ_COMPONENT(SettingUI)
public:
    static constexpr float kShownY = 45.f;
    static constexpr float kHiddenY = 2000.f;
    static constexpr float kSlideDuration = 0.2f;
    // The sensitivity range of the button scheme (and of tilt until another is chosen).
    static constexpr float kButtonsSensitivityMin = 0.5f;
    static constexpr float kButtonsSensitivityMax = 1.f;

    platform::Ref<platform::CanvasGroup> canvasGroup;
    platform::Ref<platform::RectTransform> panel;
    platform::Ref<platform::Slider> sensitivitySlider;
    platform::Ref<platform::Slider> musicSlider;
    platform::Ref<platform::Slider> soundSlider;
    ControllerType controllerType = ControllerType::UI;

    // The screen's other widgets.
    platform::Ref<platform::Toggle> controllerUIToggle, controllerHandleToggle, controllerDeviceToggle;
    platform::Ref<platform::Toggle> qualityLowToggle, qualityNormalToggle, qualityHighToggle;
    platform::Ref<platform::Toggle> fullscreenToggle, vsyncToggle;
    platform::Ref<platform::GameObject> desktopOptions;  // hidden on a phone
    platform::Ref<platform::Button> closeButton, defaultsButton, controlsTab, displayTab, keysTab;
    platform::Ref<KeyBindingsPage> keysPage;
    platform::Ref<platform::Slider> hudScaleSlider;
    platform::Ref<platform::Toggle> colourBlindToggle;
    // Opens the touch layout editor (TouchLayoutEditor, on a canvas of its own).
    platform::Ref<platform::Button> touchLayoutButton;

    // Opens the screen; does nothing while there is no screen.
    static void Show();
    void Open();
    void OnCloseButtn();
    // Open or opening (closing counts as closed).
    bool isOpen() const;

    // Widget handlers.
    void OnMusicSettingsValueChanged(float v);
    void OnSoundSettingsValueChanged(float v);
    void OnSensitySettingsValueChanged(float v);
    void OnQualitySettingsChanged(QualityType qualityType);
    void OnControllerUISelected(bool isOn);
    void OnControllerHandleSelected(bool isOn);
    void OnControllerDeviceSelected(bool isOn);
    void OnFullscreenChanged(bool on);
    void OnVSyncChanged(bool on);
    // Stored and put on the HUD at once (HudLook).
    void OnHudScaleChanged(float scale);
    void OnColourBlindChanged(bool on);
    // Asks first, then puts every setting back to its first value.
    void OnDefaultsButtn();
    // The editor of the on-screen controls' places, on the scheme chosen now.
    void OnTouchLayoutButtn();
    TouchLayoutEditor* touchLayoutEditor() const;

    QualityType quality() const { return quality_.current(); }

    void Reflect(platform::FieldVisitor& v) override;
    void OnStart() override;

protected:
    void OnSingletonCreate() override;
    void ChangeControllerType(ControllerType type);
    void ChangeSensityType(ControllerType type);

private:
    void ShowControllerToggle(ControllerType type);
    void ShowQualityToggle(QualityType q);
    void ApplyWindowSettings();
    void ResetToDefaults();

    GraphicsQuality quality_;
    platform::TweenHandle slide_;
    platform::Ref<TouchLayoutEditor> layoutEditor_;
    bool open_ = false;
    platform::Connections widgets_;
};

}  // namespace game
