/*
 * Sends each log line to the live captures and then to the console, through one shared state
 * object. Error counting and capturing come before the console check, so both still work with
 * console output off. A LogCapture is registered from its construction to its destruction.
 */
#include "platform/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace platform {
namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> console;
    bool consoleOn = true;
    int errors = 0;
    std::vector<LogCapture*> captures;
    // Lines may come from a worker thread (service checks, scene parsing).
    std::mutex mutex;

    LogState() {
        console = spdlog::stderr_color_mt("tarmaq");
        console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        // Only the presence of these variables counts: TARMAQ_TESTING=0 also silences the console,
        // unless TARMAQ_LOG is set.
        if (std::getenv("TARMAQ_TESTING") && !std::getenv("TARMAQ_LOG")) consoleOn = false;
    }
};

LogState& State() {
    // Built on first use, and the language guarantees a single construction even when threads race
    // to it.
    static LogState state;
    return state;
}

}  // namespace

void Log::Write(bool error, std::string_view line) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (error) ++s.errors;
    for (LogCapture* c : s.captures) c->lines_.push_back({error, std::string(line)});
    if (!s.consoleOn) return;
    if (error)
        s.console->error(line);
    else
        s.console->info(line);
}

int Log::ErrorCount() { return State().errors; }
void Log::SetConsole(bool on) { State().consoleOn = on; }

LogCapture::LogCapture() {
    std::lock_guard lock(State().mutex);
    // The list holds a plain address, so the capture must stay where it is until its destructor
    // erases the entry.
    State().captures.push_back(this);
}
LogCapture::~LogCapture() {
    std::lock_guard lock(State().mutex);
    std::erase(State().captures, this);
}

bool LogCapture::Has(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; });
}
bool LogCapture::HasError(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) { return l.error && l.text == text; });
}
// An empty fragment matches any line, so the result is then true once one line is held.
bool LogCapture::Contains(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const Line& l) { return l.text.find(fragment) != std::string::npos; });
}
int LogCapture::CountErrors() const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [](const Line& l) { return l.error; }));
}

}  // namespace platform
