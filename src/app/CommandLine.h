#pragma once
// The command line: the game's options, or one of the developer tools.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "Options.h"

namespace app {

struct CommandLine {
    enum class Tool { Game, Save, CarTest, Play };
    Options options;
    Tool tool = Tool::Game;
    std::vector<std::string> saveArgs;  // the words after "save"
    std::string carId;
    std::string playFile;  // tarmaq play FILE
};

// Parses and checks the words of a command line, reading the disk but never
// writing to it. Nothing when the process should end at once: `status` then
// says with what (0 after --help; 1 after an error, written to `err`).
std::optional<CommandLine> ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                                            int& status);

// An --autopilot mode: "" or "free" | "police" | "garage" |
// "mission:ID[:missout|restart|ads]"; nothing for any other text.
std::optional<AutopilotMode> ParseAutopilot(const std::string& text);

// Points the game at the folders the options name, making the data folder
// if needed. 1, with the error in `err`, when one cannot be used.
int UseFolders(const Options& options, std::ostream& err);

}  // namespace app
