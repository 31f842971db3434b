#pragma once
// A player bot for --autopilot shop:ITEM. In the city it presses the HUD's
// shop button, looks at the open shop (time scale, the money panel's sort
// order), presses the ITEM's button (pack1, pack2, pack3, removeads, free;
// look leaves the shop open), answers the store's sheet with Buy when it
// waits for a player, waits for the store to settle and presses Back. After removeads it asks for the garage with the
// HUD's garage button and OK, a moment at which the game shows an interstitial. Every press is a pointer press queued
// through Input at the button's place on screen.
#include <string>

#include "DialogAnswerer.h"
#include "Options.h"
#include "platform/core/Component.h"

namespace app {

class ShopBot : public platform::Behaviour {
public:
    explicit ShopBot(const AutopilotMode& mode) : item_(mode.choice) {}
    void Update() override;

    // Seconds the bot gives the store to settle a purchase before it closes the shop.
    static constexpr float kSettle = 4.f;

private:
    enum class Step { WaitCity, OpenShop, InShop, Settle, Close, AskGarage, AnswerGarage, Done };
    bool Press(const char* objectName);
    void LookAtShop();

    std::string item_;
    Step step_ = Step::WaitCity;
    float clock_ = 0.f;
    DialogAnswerer finder_;
};

}  // namespace app
