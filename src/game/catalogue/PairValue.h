#pragma once
#include "platform/content/FieldVisitor.h"

namespace game {

// One step of an upgrade ladder: the statistic at this step, and the money
// charged to go on to the next step (never charged on the last one).
struct PairValue {
    float value = 0.f;
    int price = 0;

    void Reflect(platform::FieldVisitor& v) {
        v.Field("value", value);
        v.Field("price", price);
    }
};

}  // namespace game
