#pragma once
// Plays one part of a scenario (the steps up to a restart) in the running
// game, a step at a time, through the same input and buttons a player uses:
// presses are pointer presses queued at a button's place on screen, keys are
// key events, drives are the --autopilot bots. It logs each step, and the
// first unmet expectation ends the part with the step, what was expected and
// what was found.
#include <memory>
#include <string>
#include <vector>

#include "DialogAnswerer.h"
#include "Scenario.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace app {

class ScenarioPlayer : public platform::Behaviour {
public:
    // `log` has collected every line since the game started.
    ScenarioPlayer(std::vector<const ScenarioStep*> steps, int part, int parts,
                   std::unique_ptr<platform::LogCapture> log);
    void Update() override;
    void OnDestroy() override;

    bool done() const { return done_; }
    // 0 when every step was played and met.
    int status() const { return status_; }

private:
    bool Play(const ScenarioStep& s, float dt);  // true when the step is over
    void Fail(const ScenarioStep& s, const std::string& why);
    bool SeenSince(size_t from, const std::string& text) const;
    bool Matched(const std::string& text);
    static bool Holds(const platform::LogCapture::Line& line, const std::string& text);
    std::string CheckSave(const ScenarioStep& s) const;  // empty when met
    void StopBot();

    std::vector<const ScenarioStep*> steps_;
    int part_, parts_;
    size_t at_ = 0;
    bool begun_ = false;
    float elapsed_ = 0.f;
    // wait-for and drive-until read the log on from the line after the last
    // one they matched.
    size_t cursor_ = 0;
    bool keyDown_ = false;
    platform::Ref<platform::GameObject> bot_;
    DialogAnswerer hand_;
    std::unique_ptr<platform::LogCapture> log_;
    bool done_ = false;
    int status_ = 0;
};

}  // namespace app
