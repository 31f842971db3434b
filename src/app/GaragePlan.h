#pragma once
// The garage bot's script, from --autopilot garage:PLAN: "car=N" (choose car
// N and buy it), "speed", "accel", "handling", "nitro" (an upgrade of the
// chosen car), "rim=N" and "paint=N" (choose, buy and confirm), "look-paint=N"
// (shown on the car, not confirmed) and "drive", comma separated. Standard
// library only: the command line reads it too.
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace app {

struct GaragePlan {
    struct Step {
        enum class Kind { Car, Speed, Acceleration, Handling, Nitro, Rim, Paint, LookAtPaint, Drive };
        Kind kind = Kind::Drive;
        int id = 0;  // car, rim or paint
    };

    // Nothing (and `why` set) for anything but the steps above.
    static std::optional<std::vector<Step>> Parse(const std::string& text, std::string* why = nullptr) {
        using Kind = Step::Kind;
        std::vector<Step> plan;
        size_t start = 0;
        while (start <= text.size()) {
            const size_t comma = text.find(',', start);
            const std::string_view word =
                std::string_view(text).substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            const size_t eq = word.find('=');
            const std::string_view name = word.substr(0, eq);
            std::optional<int> id;
            if (eq != std::string_view::npos) id = Id(word.substr(eq + 1));
            Step s;
            bool ok = true;
            if (name == "speed" || name == "accel" || name == "handling" || name == "nitro" || name == "drive") {
                ok = eq == std::string_view::npos;
                s.kind = name == "speed"      ? Kind::Speed
                         : name == "accel"    ? Kind::Acceleration
                         : name == "handling" ? Kind::Handling
                         : name == "nitro"    ? Kind::Nitro
                                              : Kind::Drive;
            } else if (name == "car" || name == "rim" || name == "paint" || name == "look-paint") {
                ok = id.has_value();
                s.kind = name == "car"     ? Kind::Car
                         : name == "rim"   ? Kind::Rim
                         : name == "paint" ? Kind::Paint
                                           : Kind::LookAtPaint;
                s.id = id.value_or(0);
            } else {
                ok = false;
            }
            if (!ok) {
                if (why) *why = "unknown garage step '" + std::string(word) + "'";
                return std::nullopt;
            }
            plan.push_back(s);
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        return plan;
    }

private:
    static std::optional<int> Id(std::string_view text) {
        int v = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec != std::errc() || end != text.data() + text.size() || v < 1 || v > 999) return std::nullopt;
        return v;
    }
};

}  // namespace app
