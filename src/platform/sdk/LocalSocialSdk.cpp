/*
 * Simulates a social SDK whose start-up finishes on the main-thread queue.
 */
#include "platform/sdk/LocalSocialSdk.h"

#include "platform/core/Log.h"

namespace platform {

void LocalSocialSdk::Init(std::function<void()> onInit, std::function<void(bool)> onHideGame) {
    onHideGame_ = std::move(onHideGame);
    // A call during start-up replaces onHideGame_, but its onInit is dropped.
    if (initializing_) return;
    initializing_ = true;
    ctx_.queue.Post([this, onInit = std::move(onInit)] {
        // State is settled before onInit runs, so onInit can already call ActivateApp().
        initializing_ = false;
        initialized_ = !ctx_.settings.socialInitFails;
        if (onInit) onInit();
    });
}

void LocalSocialSdk::ActivateApp() {
    if (!initialized_) {
        Log::Error("Social SDK: app activation before initialisation is ignored");
        return;
    }
    ++activations_;
}

void LocalSocialSdk::SetGameShown(bool shown) {
    if (onHideGame_) ctx_.queue.Post([fn = onHideGame_, shown] { fn(shown); });
}

}  // namespace platform
