#pragma once
// --replay FILE: plays a recorded run back, headless. Each frame gets the
// recorded length, screen size and input events; the driving input the
// recording decided replaces what the devices say; a scene being read is
// taken as read on the recorded frame. At every whole second the state is
// compared with the recording's, and the first difference ends the replay.
#include <memory>
#include <string>

#include <iosfwd>
#include <optional>

#include "Options.h"
#include "RunTape.h"
#include "platform/core/Signal.h"

namespace app {

// Reads the recording `options.replay` names, takes its start (seed, scene,
// screen, service settings) into `options` and puts its saved values and
// settings files into the data folder, which must be empty. Nothing, with
// the reason in `err`, when the file or the folder will not do.
std::optional<Tape> PrepareReplay(Options& options, std::ostream& err);

class RunReplayer {
public:
    explicit RunReplayer(Tape tape) : tape_(std::move(tape)) {}
    // Connects to the world's input, controls and scenes.
    void Start();
    // False when the recording has no more frames; else the frame's length.
    bool BeginFrame(float& dt);
    void EndFrame();
    // Once the replay parted from the recording, what differed (logged once).
    bool parted() const { return parted_; }
    // Logs how it ended; 0 when the whole recording was matched.
    int Finish();

private:
    void Part(const std::string& what);
    Tape tape_;
    platform::Connections hooks_;
    size_t frame_ = 0;       // the frame being played, once BeginFrame ran
    bool started_ = false;
    platform::DrivingInput input_;
    uint32_t seconds_ = 0;
    int checks_ = 0;
    bool parted_ = false;
};

}  // namespace app
