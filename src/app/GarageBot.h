#pragma once
// A bot for --autopilot garage: started in the city it goes to the garage
// through the HUD's garage button; in the garage it buys the cheapest car it
// can afford and does not own (else the cheapest upgrade of the chosen car),
// confirms it and drives off to the city, where the free-ride bot takes the
// wheel. With garage:PLAN it plays a script of garage actions instead, one
// after another (GaragePlan). Every action goes through what a
// player touches: the cards' toggles and the screen's buttons.
#include <optional>
#include <string>
#include <vector>

#include "DialogAnswerer.h"
#include "GaragePlan.h"
#include "Options.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace platform {
class Button;
}

namespace app {

class GarageBot : public platform::Behaviour {
public:
    explicit GarageBot(const AutopilotMode& mode) : mode_(mode) {}
    void OnStart() override;
    void Update() override;

    // Seconds between two actions, of real time (the shop pauses the game).
    static constexpr float kActionGap = 0.4f;
    // Frames to wait for the garage before saying it is not there.
    static constexpr int kPatienceFrames = 1800;

private:
    platform::Routine Play();
    platform::Routine ReportTheCityCar();
    std::vector<GaragePlan::Step> ChooseForMe() const;
    void Do(const GaragePlan::Step& step);
    static bool Press(platform::Button* button, const char* what);

    AutopilotMode mode_;
    // Answers the questions on the way (the HUD asks before the garage) and,
    // with stand-ins that wait for a player, their consent form and ads.
    DialogAnswerer answerer_;
    bool handedOver_ = false;  // the free-ride bot answers from then on
};

}  // namespace app
