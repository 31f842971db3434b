#pragma once
// Formats straight into a label through a buffer on the stack: messages that
// change every frame (a drift's distance, a countdown) allocate nothing once
// the label's own text has grown to its longest.
#include <spdlog/fmt/fmt.h>

#include <string_view>

#include "platform/ui/Label.h"

namespace game {

template <class... A>
void SetLabelText(platform::Label* label, fmt::format_string<A...> format, A&&... args) {
    if (!label) return;
    char buffer[64];
    const auto end = fmt::format_to_n(buffer, sizeof buffer, format, std::forward<A>(args)...);
    label->SetText(std::string_view(buffer, end.size < sizeof buffer ? end.size : sizeof buffer));
}

}  // namespace game
