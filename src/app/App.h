#pragma once
// Wires the engine's systems together and runs the frame loop, with a window
// or headless.
#include <optional>

#include "Options.h"
#include "RunTape.h"

namespace app {

class App {
public:
    explicit App(Options options) : options_(std::move(options)) {}
    // Plays this recording back instead of a player (see PrepareReplay).
    void Replay(Tape tape) { tape_ = std::move(tape); }
    // Returns the process exit code.
    int Run();

private:
    Options options_;
    std::optional<Tape> tape_;
};

}  // namespace app
