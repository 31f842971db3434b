#pragma once
// The game's log: information and error lines over spdlog. Tests attach a
// LogCapture and assert on exact lines.
#include <spdlog/fmt/fmt.h>

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Log {
public:
    // A line is formatted in a buffer on the stack, so a line of a few
    // hundred characters costs no heap (while no capture is listening).
    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... args) { Format(false, f, std::forward<A>(args)...); }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... args) { Format(true, f, std::forward<A>(args)...); }
    static void Info(std::string_view line) { Write(false, line); }
    static void Error(std::string_view line) { Write(true, line); }

    // Errors written since start (the headless runner reports them at exit).
    static int ErrorCount();
    // Console output on or off (tests keep it quiet unless TARMAQ_LOG is set).
    static void SetConsole(bool on);

private:
    template <class... A>
    static void Format(bool error, fmt::format_string<A...> f, A&&... args) {
        fmt::memory_buffer line;
        fmt::format_to(std::back_inserter(line), f, std::forward<A>(args)...);
        Write(error, std::string_view(line.data(), line.size()));
    }
    static void Write(bool error, std::string_view line);
    friend class LogCapture;
};

// Collects every line written while it lives, in order.
class LogCapture {
public:
    struct Line {
        bool error;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines_; }
    bool Has(std::string_view text) const;           // a line equal to text
    bool HasError(std::string_view text) const;      // an error line equal to text
    bool Contains(std::string_view fragment) const;  // any line containing fragment
    int CountErrors() const;
    void Clear() { lines_.clear(); }

private:
    friend class Log;
    std::vector<Line> lines_;
};

}  // namespace platform
