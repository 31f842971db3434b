#pragma once
// Tells the player, once a run, that progress is not being saved (a full
// disk, a save from a newer game or from another program): a strip across
// the top of the screen for a few seconds. It lives for the whole run, so a
// scene loaded later does not tell it again.
#include <string>
#include <string_view>

#include "game/flow/PersistentSingleton.h"
#include "platform/content/ComponentRegistry.h"

namespace platform {
class GameObject;
class Label;
}  // namespace platform

namespace game {

class SaveNotice : public PersistentSingleton<SaveNotice> {
    TARMAQ_COMPONENT(SaveNotice)
public:
    platform::Ref<platform::GameObject> panel;  // shown while the notice is up
    platform::Ref<platform::Label> message;
    // On the unscaled clock: the notice may come up over a paused game.
    float showSeconds = 8.f;

    // "Progress is not being saved: <reason>."
    static std::string Text(std::string_view reason);

    bool shown() const { return shown_; }

    void Update() override;
    void Reflect(platform::FieldVisitor& v) override;

protected:
    void OnSingletonCreate() override;

private:
    bool shown_ = false;
    double hideAt_ = 0.0;
};

}  // namespace game
