#pragma once
// The real game binary run as a player starts it, headless, with its log
// read back: for the end-to-end tests of one feature each.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Paths.h"

namespace app_test {

struct GameOutput {
    int exitCode = -1;
    std::string output;
    std::vector<std::string> errors;  // "[error]" lines
    bool Has(const std::string& s) const { return output.find(s) != std::string::npos; }
    int Count(const std::string& s) const {
        int n = 0;
        for (size_t at = output.find(s); at != std::string::npos; at = output.find(s, at + 1)) ++n;
        return n;
    }
    // Where `s` first appears (npos: nowhere).
    size_t At(const std::string& s) const { return output.find(s); }
    // The captured groups of every line that matches `pattern`, in order.
    std::vector<std::vector<std::string>> Matches(const std::string& pattern) const {
        std::vector<std::vector<std::string>> out;
        const std::regex re(pattern);
        std::istringstream lines(output);
        for (std::string l; std::getline(lines, l);) {
            std::smatch m;
            if (std::regex_search(l, m, re)) out.emplace_back(m.begin(), m.end());
        }
        return out;
    }
};

// The game on the data folder `dataName` under the test's data folder.
inline GameOutput RunTarmaq(const std::string& args, const std::string& dataName) {
    const std::string dir = (platform::Paths::DataDir() / dataName).string();
    const std::string cmd = "TARMAQ_LOG=1 " + std::string(TARMAQ_EXE) + " --data-dir '" + dir + "' " + args + " 2>&1";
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

// Error lines the boot logs by design (the consent step, the app-open ad
// not loaded yet, its revenue report).
inline bool ExpectedError(const std::string& line) {
    for (const char* known : {"CMPString", "CMP: START", "App open ad is not ready yet.", "=> Adjust "})
        if (line.find(known) != std::string::npos) return true;
    return false;
}

}  // namespace app_test
