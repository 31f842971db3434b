#pragma once
// Runs the real game binary, as a player would start it, and reads what it
// printed.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Paths.h"

namespace apptest {

struct GameOutput {
    int exitCode = -1;
    std::string output;
    std::vector<std::string> errors;  // "[error]" lines
    bool Has(const std::string& s) const { return output.find(s) != std::string::npos; }
    // The captured groups of every line that matches `pattern`, in order.
    using Groups = std::vector<std::string>;
    std::vector<Groups> Matches(const std::string& pattern) const {
        std::vector<Groups> out;
        const std::regex re(pattern);
        std::istringstream lines(output);
        for (std::string l; std::getline(lines, l);) {
            std::smatch m;
            if (std::regex_search(l, m, re)) out.emplace_back(m.begin(), m.end());
        }
        return out;
    }
    size_t Count(const std::string& pattern) const { return Matches(pattern).size(); }
    // The groups of the first line that matches `pattern` (empty when none does).
    Groups First(const std::string& pattern) const {
        std::vector<Groups> all = Matches(pattern);
        return all.empty() ? Groups{} : all.front();
    }
    // Where `s` first stands in the output (npos: nowhere).
    size_t At(const std::string& s) const { return output.find(s); }
    // How often `s` stands in the output.
    int Occurrences(const std::string& s) const {
        int n = 0;
        for (size_t at = output.find(s); at != std::string::npos; at = output.find(s, at + 1)) ++n;
        return n;
    }
};

// The game with exactly these arguments (and these VAR=VALUE words before it).
inline GameOutput RunGame(const std::string& args, const std::string& environment = "") {
    const std::string cmd = "TARMAQ_LOG=1 " + environment + " " + std::string(TARMAQ_EXE) + " " + args + " 2>&1";
    GameOutput r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    while (fgets(buf.data(), buf.size(), p)) r.output += buf.data();
    const int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(r.output);
    for (std::string l; std::getline(lines, l);)
        if (l.find("[error]") != std::string::npos) r.errors.push_back(l);
    return r;
}

inline std::string DataDirOption(const std::string& name) {
    return "--data-dir '" + (platform::Paths::DataDir() / name).string() + "'";
}

// The game on the data folder `dataName` (it persists between runs), named first.
inline GameOutput Tarmaq(const std::string& args, const std::string& dataName = "game") {
    return RunGame(DataDirOption(dataName) + " " + args);
}

// Lines logged at error level by design: the consent step's, while no
// consent string is stored yet or when it reads one; the ads manager's when
// the boot asks for an app-open ad that has not loaded; and the revenue
// report of each app-open impression.
inline bool Expected(const std::string& line) {
    for (const char* known : {"CMPString", "CMP: START", "App open ad is not ready yet.", "=> Adjust "})
        if (line.find(known) != std::string::npos) return true;
    return false;
}

}  // namespace apptest
