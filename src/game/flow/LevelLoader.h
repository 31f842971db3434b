#pragma once
// The loading overlay that lives for the whole process: the only way to
// change scenes (LoadLevel) or to cover a teleport (FakeLoad).
#include <functional>
#include <string>

#include "game/flow/PersistentSingleton.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Routine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace game {

// Every caller replaces all open scenes; it is the only mode there is.
enum class LoadSceneMode { Single };

class LevelLoader : public PersistentSingleton<LevelLoader> {
    TARMAQ_COMPONENT(LevelLoader)
public:
    static constexpr const char* SPLASH_SCENE = "SplashScene";
    static constexpr const char* SHOP_SCENE = "GarageScene";
    static constexpr const char* GAME_SCENE = "GameScene";

    using Callback = std::function<void()>;

    // The object shown while loading (bar and picture below it).
    platform::Ref<platform::GameObject> overlay;
    // The overlay's bar, 0..1.
    platform::Ref<platform::Slider> loadingBar;
    // The overlay's picture; not changed by code.
    platform::Ref<platform::GameObject> landcapePic;

    // Shows the overlay and loads the scene behind it; onFinish runs in the
    // new scene, just before the overlay hides.
    void LoadLevel(const std::string& levelName, Callback onStart = {}, Callback onFinish = {},
                   LoadSceneMode loadMode = LoadSceneMode::Single);
    // A two-second bar with no scene change: onStart when the bar starts,
    // onFinish once the overlay is hidden again.
    void FakeLoad(Callback onStart = {}, Callback onFinish = {});
    void Hide(Callback onStart = {}, Callback onFinish = {});

    // The scene most recently asked for; empty until the boot asks for one.
    static const std::string& CurrentScene();
    static void SetCurrentScene(std::string name);

    float barValue() const { return bar_; }
    bool overlayVisible() const { return visible_; }

    static constexpr float kFakeLoadSeconds = 2.f;

    void Reflect(platform::FieldVisitor& v) override;

protected:
    void OnSingletonCreate() override;

private:
    platform::Routine LoadRoutine(std::string levelName, Callback onStart, Callback onFinish);
    void SetBar(float value);
    void SetOverlayVisible(bool on);

    float bar_ = 0.f;
    bool visible_ = false;
};

}  // namespace game
