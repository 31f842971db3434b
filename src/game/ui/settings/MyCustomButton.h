#pragma once
// The dashboard's headlights button with pictures of its own: onSprite
// while the player's car has its low or high beams on, offSprite otherwise.
// A button of another type keeps its picture.
#include <string>

#include "platform/vehicle/DashboardButton.h"

namespace game {

class MyCustomButton : public platform::DashboardButton {
    TARMAQ_COMPONENT(MyCustomButton)
public:
    std::string onSprite;
    std::string offSprite;

    void UpdateImageOfButton() override;
    void Reflect(platform::FieldVisitor& v) override;
};

}  // namespace game
