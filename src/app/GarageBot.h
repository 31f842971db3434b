#pragma once
// A bot for --autopilot garage: started in the city it goes to the garage
// through the HUD's garage button; in the garage it buys the cheapest car it
// can afford and does not own (else the cheapest upgrade of the chosen car),
// confirms it and drives off to the city, where the free-ride bot takes the
// wheel. With garage:PLAN it plays a script of garage actions instead, one
// after another (GaragePlan). Every action is what a player touches: a
// pointer press queued at the tab's, the card's or the button's place on
// screen (a swipe along a card list first brings a card into view), so a
// recording of the visit replays it.
#include <functional>
#include <string>
#include <vector>

#include "DialogAnswerer.h"
#include "GaragePlan.h"
#include "Options.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

namespace platform {
class ScrollRect;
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
    // Swipes along a card list to bring a card into view before giving up on it.
    static constexpr int kSwipes = 8;
    // Looks (kActionGap apart) for a widget something covers before giving up on it.
    static constexpr int kPatience = 25;

private:
    // One touch of a step: what to press, found afresh on every look (the
    // screen changes under it), and the list it may have to be swiped into view from.
    struct Touch {
        std::string what;
        std::function<platform::Component*()> widget;
        std::function<platform::ScrollRect*()> list;  // null: not in a list
        bool skipWhenOn = false;  // a tab or card already chosen is not pressed again
    };

    platform::Routine Play();
    std::vector<GaragePlan::Step> ChooseForMe() const;
    std::vector<Touch> TouchesFor(const GaragePlan::Step& step) const;
    // Where a swipe across `list` starts and ends to move its content toward `widget`.
    static bool SwipeToward(const platform::ScrollRect& list, const platform::Component& widget,
                            platform::Vec2& from, platform::Vec2& to);

    AutopilotMode mode_;
    // Answers the questions on the way (the HUD asks before the garage) and,
    // with stand-ins that wait for a player, their consent form and ads; its
    // hand presses the garage's widgets.
    DialogAnswerer answerer_;
    bool handedOver_ = false;  // the free-ride bot answers from then on
};

}  // namespace app
