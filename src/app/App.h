#pragma once
// Wires the engine's systems together and runs the frame loop, with a window
// or headless.
#include "Options.h"

namespace app {

class App {
public:
    explicit App(Options options) : options_(std::move(options)) {}
    // Returns the process exit code.
    int Run();

private:
    Options options_;
};

}  // namespace app
