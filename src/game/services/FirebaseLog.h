#pragma once
// Logs a named analytics event, then writes the name to the log.
#include <string>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace game {

class FirebaseLog : public platform::Behaviour {
    TARMAQ_COMPONENT(FirebaseLog)
public:
    // The most recently created one.
    static inline platform::Ref<FirebaseLog> ins;

    void OnCreate() override;
    void OnDestroy() override;
    void LogEvent(const std::string& content);
};

}  // namespace game
