#pragma once
// The finish of a jump course: it keeps the latest score the course's
// targets announce and, when the car crosses it, stores that score as the
// level's high score if it beats it. It shows no screen and ends nothing.
#include <cstdint>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Signal.h"

namespace game {

class TriggerCheckingResult : public platform::Behaviour {
    TARMAQ_COMPONENT(TriggerCheckingResult)
public:
    int32_t levelId = 0;
    int32_t score = 0;

    int HighScore() const;

    void Reflect(platform::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(platform::Collider& other) override;

private:
    platform::Connection scores_;
};

}  // namespace game
