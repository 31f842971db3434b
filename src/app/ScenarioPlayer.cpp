/*
 * Plays scenario steps against the running game from its frame update. Each frame hands the
 * current step to one function that says whether it is over; a finished step lets the next begin
 * in the same frame, and a failure stops the rest. Key events go through the game's own input
 * queue. Waits and log expectations read the captured log, with a cursor that waits move and
 * expectations leave alone.
 */
#include "ScenarioPlayer.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "Bots.h"
#include "CommandLine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/save/SaveFile.h"
#include "platform/ui/Button.h"

using namespace platform;

namespace app {
namespace {

using Kind = ScenarioStep::Kind;

std::optional<double> Number(const std::string& text) {
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

bool Compare(double a, const std::string& op, double b) {
    if (op == "=") return a == b;
    if (op == "!=") return a != b;
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    return a >= b;
}

void QueueKey(SDL_Scancode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = key;
    Input::Get().QueueEvent(e);
}

}  // namespace

// The steps are pointers into a Scenario, which must outlive the player. `part` counts from 0; the
// log shows it from 1.
ScenarioPlayer::ScenarioPlayer(std::vector<const ScenarioStep*> steps, int part, int parts,
                               std::unique_ptr<LogCapture> log)
    : steps_(std::move(steps)), part_(part), parts_(parts), log_(std::move(log)) {}

void ScenarioPlayer::Update() {
    if (done_) return;
    const float dt = Time::unscaledDeltaTime();
    while (at_ < steps_.size()) {
        const ScenarioStep& s = *steps_[at_];
        if (!begun_) {
            // A step starts at zero without this frame's time, so a `wait 0` ends in the frame it
            // begins. The time is unscaled, so a paused game doesn't stop it.
            begun_ = true;
            elapsed_ = 0.f;
            Log::Info("Scenario: line {}: {}", s.line, s.text);
        } else {
            elapsed_ += dt;
        }
        if (!Play(s, dt) || done_) return;
        ++at_;
        begun_ = false;
    }
    done_ = true;
    Log::Info("Scenario: part {} of {} played, {:.1f} s of game time", part_ + 1, parts_, Time::unscaledTime());
}

bool ScenarioPlayer::Play(const ScenarioStep& s, float dt) {
    (void)dt;
    switch (s.kind) {
        case Kind::Wait: return elapsed_ >= s.seconds;
        case Kind::WaitFor:
            // The log is read before the clock, so a line that comes in the last frame still
            // counts.
            if (Matched(s.value)) return true;
            if (elapsed_ > s.seconds) Fail(s, "not logged within " + std::to_string(static_cast<int>(s.seconds)) + " s");
            return false;
        case Kind::Press:
            if (Button* b = hand_.FindButton(s.name, s.name)) {
                hand_.Press(*b);
                return true;
            }
            if (elapsed_ > s.seconds) Fail(s, "no button \"" + s.name + "\" could be pressed on screen");
            return false;
        case Kind::Key: {
            const SDL_Scancode key = SDL_GetScancodeFromName(s.name.c_str());
            if (key == SDL_SCANCODE_UNKNOWN) {
                Fail(s, "no key is named \"" + s.name + "\"");
                return false;
            }
            // Press and release fall in different frames, even for a length of 0, so the game can
            // see the key held. At 0.04 s a frame, a 0.1 s hold ends on the third frame after the
            // press, at 0.12 s.
            if (!keyDown_) {
                QueueKey(key, true);
                keyDown_ = true;
                return false;
            }
            if (elapsed_ < s.seconds) return false;
            QueueKey(key, false);
            keyDown_ = false;
            return true;
        }
        case Kind::Drive: {
            if (!bot_) {
                const std::optional<AutopilotMode> mode = ParseAutopilot(s.name);
                if (!mode) {
                    Fail(s, "no driver bot is called \"" + s.name + "\"");
                    return false;
                }
                GameObject* holder = GameObject::Create("ScenarioBot");
                // Without this a scene change would take the bot away in the middle of a drive.
                holder->DontDestroyOnLoad();
                AddBot(*holder, *mode);
                bot_ = Ref<GameObject>(holder);
                return false;
            }
            const bool arrived = !s.until.empty() && Matched(s.until);
            // Without `until`, running out of time is how a drive ends well; with it, that is a
            // failure below.
            if (!arrived && elapsed_ < s.seconds) return false;
            StopBot();
            if (!s.until.empty() && !arrived) {
                Fail(s, "\"" + s.until + "\" not logged within " + std::to_string(static_cast<int>(s.seconds)) + " s");
                return false;
            }
            return true;
        }
        case Kind::ExpectSave:
            if (const std::string why = CheckSave(s); !why.empty()) {
                Fail(s, why);
                return false;
            }
            return true;
        case Kind::ExpectLog:
            // Searches from the first line, so one already passed by wait-for still counts. Fail
            // sets `done_`, which makes the result false.
            if (!SeenSince(0, s.value)) Fail(s, "no line logged since the start holds it");
            return !done_;
        case Kind::ExpectNoLog:
            for (const LogCapture::Line& l : log_->Lines())
                if (Holds(l, s.value)) {
                    Fail(s, "logged: \"" + l.text + "\"");
                    return false;
                }
            return true;
        case Kind::Restart: return true;  // parts never hold one
    }
    return true;
}

std::string ScenarioPlayer::CheckSave(const ScenarioStep& s) const {
    // A missing value fails every comparison, `!=` included.
    const std::optional<SaveFile::Entry> e = SaveFile::Default().Find(s.name);
    if (!e) return "expected " + s.op + " " + s.value + ", found no saved value";
    const std::optional<double> want = Number(s.value), have = Number(e->value);
    bool met = false;
    // Numbers compare as numbers when both sides are: a saved `1000` meets `= 1000.0`. Otherwise
    // the texts can be tested only for being the same or not, and an ordering fails with the
    // reason.
    if (want && have)
        met = Compare(*have, s.op, *want);
    else if (s.op == "=" || s.op == "!=")
        met = (e->value == s.value) == (s.op == "=");
    else
        return "expected " + s.op + " " + s.value + ", found \"" + e->value + "\", which is no number";
    return met ? std::string() : "expected " + s.op + " " + s.value + ", found " + e->value;
}

// The player's own lines quote its steps, so they never count as the game's.
bool ScenarioPlayer::Holds(const LogCapture::Line& line, const std::string& text) {
    return line.text.rfind("Scenario", 0) != 0 && line.text.find(text) != std::string::npos;
}

// Lines passed over are used up as well as the one found. With A, B, C logged, matching B leaves
// the cursor at C, and a later wait for A needs A logged again.
bool ScenarioPlayer::Matched(const std::string& text) {
    const std::vector<LogCapture::Line>& lines = log_->Lines();
    for (; cursor_ < lines.size(); ++cursor_)
        if (Holds(lines[cursor_], text)) {
            ++cursor_;
            return true;
        }
    return false;
}

bool ScenarioPlayer::SeenSince(size_t from, const std::string& text) const {
    const std::vector<LogCapture::Line>& lines = log_->Lines();
    for (size_t i = from; i < lines.size(); ++i)
        if (Holds(lines[i], text)) return true;
    return false;
}

void ScenarioPlayer::Fail(const ScenarioStep& s, const std::string& why) {
    // Update does nothing once `done_` is set, so a bot still driving has to be stopped here.
    StopBot();
    Log::Error("Scenario failed at line {} ({}): {}", s.line, s.text, why);
    status_ = 1;
    done_ = true;
}

void ScenarioPlayer::StopBot() {
    if (bot_) GameObject::Destroy(bot_.Get());
    bot_ = {};
}

// The player may go in the middle of a drive, and the bot's holder is not tied to its scene.
void ScenarioPlayer::OnDestroy() { StopBot(); }

}  // namespace app
