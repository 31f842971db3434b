#pragma once
// The boot: loads the driving scene behind a timed bar and asks for the
// app-open ad just before the switch.
#include <memory>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace platform {
class AsyncOperation;
class GameObject;
}  // namespace platform

namespace game {

class InitGame : public platform::Behaviour {
    TARMAQ_COMPONENT(InitGame)
public:
    static constexpr const char* GAME_SCENE = "GameScene";
    // The app-open ad is asked for this long after the boot starts.
    static constexpr float kAppOpenAdAt = 7.9f;
    // The boot bar stops here; the scene switch replaces it.
    static constexpr float kBarEnd = 0.8f;

    platform::Ref<platform::Slider> loadingBar;
    platform::Ref<platform::GameObject> landcapePic;
    // Seconds the boot bar takes to fill to 0.8.
    float openAdsShouldShowTime = 8.f;

    float barValue() const { return bar_; }
    const std::shared_ptr<platform::AsyncOperation>& load() const { return load_; }

    void OnStart() override;
    void Reflect(platform::FieldVisitor& v) override;

private:
    platform::Routine Boot();
    platform::Routine AppOpenTimer();
    void SetBar(float value);

    float bar_ = 0.f;
    std::shared_ptr<platform::AsyncOperation> load_;
};

}  // namespace game
