#pragma once
// Gives a traffic car one colour picked at random from a list, so a few car
// shapes make a varied street. Every material of that name on the car's
// renderers takes it, once, when the car is made.
#include <string>
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace game {

class TrafficPaint : public platform::Behaviour {
    TARMAQ_COMPONENT(TrafficPaint)
public:
    std::string material;
    std::vector<platform::Color> colors;

    // The colour it chose (the material's own while the list is empty).
    int chosen() const { return chosen_; }

    void Reflect(platform::FieldVisitor& v) override;
    void OnCreate() override;

private:
    int chosen_ = -1;
};

}  // namespace game
