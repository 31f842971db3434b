/*
 * Lets components be created from a type name. One macro gives a class its TypeName(), the other
 * registers a factory for it during static initialisation.
 */
#pragma once
// Component types by the name content documents use for them. Each
// component .cpp registers itself:
//
//   class MissionTimer : public Behaviour { TARMAQ_COMPONENT(MissionTimer) ... };
//   TARMAQ_REGISTER_COMPONENT(game::MissionTimer);   // in MissionTimer.cpp
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/content/Assets.h"
#include "platform/core/Component.h"

namespace platform {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static bool Register(std::string_view type, Factory f);
    static std::unique_ptr<Component> Create(std::string_view type);
    static bool Has(std::string_view type);
    static void Names(std::vector<std::string_view>& out);
};

}  // namespace platform

// Pass the bare class name: the text is returned as written, and must equal the registered name,
// which has its namespace removed. Members that follow the macro are public until the next access
// specifier.
#define TARMAQ_COMPONENT(T) \
public:                     \
    const char* TypeName() const override { return #T; }

// The bool exists only so that its initialiser runs the registration; __COUNTER__ gives each one a
// distinct name. platform::AudioSource is registered as "AudioSource".
#define TARMAQ_REGISTER_COMPONENT(T)                                                          \
    static const bool TARMAQ_CONCAT(tarmaq_component_reg_, __COUNTER__) =                     \
        ::platform::ComponentRegistry::Register(::platform::ContentTypeName(#T),              \
                                                []() -> std::unique_ptr<::platform::Component> { \
                                                    return std::make_unique<T>();             \
                                                })
