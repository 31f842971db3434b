#pragma once
// A scenario for `tarmaq play FILE`: a plain text file of steps, one a line,
// played in order through the controls and screens a player uses
// (docs/scenarios.md has the whole format):
//
//   # a comment
//   wait 5                          seconds of game time, paused or not
//   wait-for "Scene \"GameScene\" loaded" 30   a line logged after the last one waited for
//   press OkButton 10               a button by object name or caption
//   key R 0.1                       hold a key (W A S D Space N C R Escape ...)
//   drive free 60                   a driver bot plays for 60 s ...
//   drive police 240 until "Chase escaped"   ... or until a log line
//   expect save user_money_ >= 1000
//   expect log "Purchase Complete"  seen since the game (re)started
//   expect no-log "[error] Scene"
//   restart                         quit and start again on the same data
//
// The last number of wait-for, press and drive is the most it may take, in
// seconds; past it the step fails.
#include <optional>
#include <string>
#include <vector>

namespace app {

struct ScenarioStep {
    enum class Kind { Wait, WaitFor, Press, Key, Drive, ExpectSave, ExpectLog, ExpectNoLog, Restart };
    Kind kind = Kind::Wait;
    int line = 0;          // in the file, for messages
    std::string text;      // the line as written
    std::string name;      // button, key, bot mode, save key
    std::string op;        // expect save: = != < <= > >=
    std::string value;     // expect save's value; a log text
    std::string until;     // drive ... until "TEXT"
    float seconds = 0.f;   // wait's length; the most the others may take
};

struct Scenario {
    std::vector<ScenarioStep> steps;

    // Nothing, with "LINE: what is wrong" in `problem`, for a file that is
    // not a scenario.
    static std::optional<Scenario> Parse(const std::string& text, std::string& problem);
    static std::optional<Scenario> Load(const std::string& path, std::string& problem);
    // The steps between restarts: part 0 runs from the start to the first.
    int parts() const;
    std::vector<const ScenarioStep*> Part(int index) const;
};

}  // namespace app
