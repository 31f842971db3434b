/*
 * Turns scenario text into a checked list of steps and deals them out in parts. Each line is split
 * into words, the words are matched by verb and count, and the step keeps its line number and text
 * for later messages; the first bad line rejects the whole text. Button, key and bot names are not
 * looked up here, so a wrong one shows only when its step is played.
 */
#include "Scenario.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace app {
namespace {

using Kind = ScenarioStep::Kind;

// Splits a line into words; "quoted text" is one word, with \" and \\ inside.
bool Words(const std::string& line, std::vector<std::string>& out, std::string& problem) {
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        // Only at the start of a word, so `a#b` and a quoted "#1" keep the sign.
        if (line[i] == '#') break;
        std::string w;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                // The character after a backslash is taken as it is, so `\n` gives a plain n. A
                // backslash at the very end of the line stays, and the text then counts as not
                // closed.
                if (line[i] == '\\' && i + 1 < line.size()) {
                    w += line[i + 1];
                    i += 2;
                } else if (line[i] == '"') {
                    ++i;
                    closed = true;
                    break;
                } else {
                    w += line[i++];
                }
            }
            if (!closed) {
                problem = "a quoted text is not closed";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') w += line[i++];
        }
        out.push_back(std::move(w));
    }
    return true;
}

bool Seconds(const std::string& word, float& out) {
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    // The whole word must be the number, so `5s` fails, as do a negative length and more than
    // 36000 s, ten hours.
    return ec == std::errc() && end == word.data() + word.size() && std::isfinite(out) && out >= 0.f && out <= 36000.f;
}

// Compare in ScenarioPlayer.cpp takes any operator it doesn't name as `>=`, so a new one must be
// added in both places.
bool IsOp(const std::string& op) {
    for (const char* o : {"=", "!=", "<", "<=", ">", ">="})
        if (op == o) return true;
    return false;
}

// One line's step; false with the reason when it is not one.
bool ParseStep(const std::vector<std::string>& w, ScenarioStep& s, std::string& problem) {
    // Parse calls this only with at least one word.
    const std::string& verb = w[0];
    const size_t n = w.size();
    // Reads the time at word `at`, or takes the default when the line ends before it: `press
    // OkButton` has two words, so word 2 is missing and the limit is 10 s.
    auto seconds = [&](size_t at, float def) {
        if (at >= n) {
            s.seconds = def;
            return true;
        }
        if (Seconds(w[at], s.seconds)) return true;
        problem = "'" + w[at] + "' is not a number of seconds";
        return false;
    };
    if (verb == "wait" && n == 2) {
        s.kind = Kind::Wait;
        return seconds(1, 0.f);
    }
    if (verb == "wait-for" && (n == 2 || n == 3)) {
        s.kind = Kind::WaitFor;
        s.value = w[1];
        return seconds(2, 60.f);
    }
    if (verb == "press" && (n == 2 || n == 3)) {
        s.kind = Kind::Press;
        s.name = w[1];
        return seconds(2, 10.f);
    }
    if (verb == "key" && (n == 2 || n == 3)) {
        s.kind = Kind::Key;
        s.name = w[1];
        return seconds(2, 0.1f);
    }
    if (verb == "drive" && (n == 3 || (n == 5 && w[3] == "until"))) {
        s.kind = Kind::Drive;
        s.name = w[1];
        if (n == 5) s.until = w[4];
        return seconds(2, 0.f);
    }
    if (verb == "expect" && n == 5 && w[1] == "save" && IsOp(w[3])) {
        s.kind = Kind::ExpectSave;
        s.name = w[2];
        s.op = w[3];
        s.value = w[4];
        return true;
    }
    if (verb == "expect" && n == 3 && (w[1] == "log" || w[1] == "no-log")) {
        s.kind = w[1] == "log" ? Kind::ExpectLog : Kind::ExpectNoLog;
        s.value = w[2];
        return true;
    }
    if (verb == "restart" && n == 1) {
        s.kind = Kind::Restart;
        return true;
    }
    problem = "'" + verb + "' with " + std::to_string(n - 1) + " words is no step (see docs/scenarios.md)";
    return false;
}

}  // namespace

std::optional<Scenario> Scenario::Parse(const std::string& text, std::string& problem) {
    Scenario sc;
    std::istringstream in(text);
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        // Files with Windows line ends leave a return character here, which would otherwise join
        // the last word.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> words;
        std::string why;
        ScenarioStep step;
        if (!Words(line, words, why) || (!words.empty() && !ParseStep(words, step, why))) {
            problem = std::to_string(lineNo) + ": " + why;
            return std::nullopt;
        }
        if (words.empty()) continue;
        step.line = lineNo;
        const size_t first = line.find_first_not_of(" \t");
        step.text = line.substr(first);
        sc.steps.push_back(std::move(step));
    }
    if (sc.steps.empty()) {
        problem = "no steps";
        return std::nullopt;
    }
    return sc;
}

std::optional<Scenario> Scenario::Load(const std::string& path, std::string& problem) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem = "cannot be opened: " + std::string(std::strerror(errno));
        return std::nullopt;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Parse(text, problem);
}

int Scenario::parts() const {
    int n = 1;
    // Adds 1 for a restart and 0 otherwise: two restarts make three parts.
    for (const ScenarioStep& s : steps) n += s.kind == Kind::Restart;
    return n;
}

// Gives pointers into `steps`, valid while the scenario lives and its list stays unchanged. For
// wait, restart, press, part 0 is the wait and part 1 the press; an index past the last part gives
// an empty list.
std::vector<const ScenarioStep*> Scenario::Part(int index) const {
    std::vector<const ScenarioStep*> out;
    int part = 0;
    for (const ScenarioStep& s : steps) {
        if (s.kind == Kind::Restart) {
            ++part;
            continue;
        }
        if (part == index) out.push_back(&s);
    }
    return out;
}

}  // namespace app
