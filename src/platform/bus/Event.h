#pragma once
// A bus event: its name and the types its payload carries, declared once
// where the game keeps its event names.
//
//   static constexpr platform::Event<int> MONEY_CHANGED_EVENT{"m_change"};
#include <string_view>
#include <type_traits>

namespace platform {

template <class... Args>
struct Event {
    static_assert((std::is_same_v<Args, std::remove_cvref_t<Args>> && ...),
                  "a payload is plain values; listeners get them as const references");
    constexpr explicit Event(std::string_view eventName) : name(eventName) {}
    std::string_view name;
};

}  // namespace platform
