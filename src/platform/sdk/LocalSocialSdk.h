#pragma once
// The desktop's social SDK: initialises on the next main-thread pass (or
// fails with `social_init_fails`) and counts activations. It never covers
// the game by itself; SetGameShown stands in for its own screens.
#include "platform/sdk/ServiceContext.h"
#include "platform/sdk/SocialSdk.h"

namespace platform {

class LocalSocialSdk : public SocialSdk {
public:
    explicit LocalSocialSdk(ServiceContext context) : ctx_(context) {}

    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> onInit, std::function<void(bool isGameShown)> onHideGame) override;
    void ActivateApp() override;

    // The SDK covering (false) or uncovering (true) the game.
    void SetGameShown(bool shown);
    int Activations() const { return activations_; }

private:
    ServiceContext ctx_;
    bool initialized_ = false;
    bool initializing_ = false;
    std::function<void(bool)> onHideGame_;
    int activations_ = 0;
};

}  // namespace platform
