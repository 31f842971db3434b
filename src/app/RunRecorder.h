#pragma once
// --record FILE: writes down everything that comes into the run from
// outside (each frame's length and screen size, every input event, the
// driving input, when a scene being read was taken as read) and, at every
// whole second, where the player's car is and a hash of the saved state.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "RunTape.h"
#include "platform/core/Signal.h"

namespace app {

class RunRecorder {
public:
    // In a world that has its input, controls and scenes. `start` is the
    // tape's start line; `waitForScenes` says whether scene reading is
    // waited for (headless runs) or only polled. Nothing, with the reason in
    // `problem`, when the file cannot be written.
    static std::unique_ptr<RunRecorder> Start(const std::string& path, const nlohmann::json& start,
                                              bool waitForScenes, std::string& problem);
    void BeginFrame(float dt);
    void EndFrame();
    // Closes the file; false, with the reason, when anything was lost.
    bool Finish(std::string& problem);

private:
    RunRecorder() = default;
    TapeWriter writer_;
    platform::Connections hooks_;
    platform::DrivingInput last_;
    bool haveLast_ = false;
    uint32_t seconds_ = 0;
    bool waitForScenes_ = false;
};

}  // namespace app
