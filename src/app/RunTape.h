#pragma once
// The file of a recorded run (--record FILE, --replay FILE): what the game
// was started with, then frame by frame what came into it from outside.
//
//   "TARMAQ-RUN 1\n"
//   one line of JSON: the start (seed, scene, screen, service settings, the
//     saved values and settings files as they were, the build)
//   records, each a tag byte and its payload, little-endian:
//     'F' a frame begins: float dt, int32 screen width, int32 screen height
//     'E' an input event the frame applied: the SDL_Event as it is in memory
//     'D' the driving input decided this frame, when it changed
//     'L' a scene being read may be taken as read this frame
//     'H' a check at a whole second: uint32 second, float x, y, z of the
//         player's car (NaN without one), uint64 hash of the car's pose and
//         of every saved value
//
// Events and inputs are stored as this binary lays them out, so a file is
// for the build that wrote it (the start line names it); a replay on another
// build runs, and says where it parts.
#include <SDL2/SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/input/DrivingInput.h"

namespace app {

struct TapeCheck {
    uint32_t second = 0;
    float x = 0, y = 0, z = 0;
    uint64_t hash = 0;
};

struct TapeFrame {
    float dt = 0;
    int width = 0, height = 0;
    std::vector<SDL_Event> events;
    std::optional<platform::DrivingInput> input;  // from this frame on
    bool sceneReady = false;
    std::optional<TapeCheck> check;
};

struct Tape {
    nlohmann::json start;
    std::vector<TapeFrame> frames;

    // Nothing, with the reason in `problem`, when the file is not a whole tape.
    static std::optional<Tape> Read(const std::string& path, std::string& problem);
};

// Writes a tape as the run goes; every write is checked, the first failure kept.
class TapeWriter {
public:
    bool Open(const std::string& path, const nlohmann::json& start, std::string& problem);
    void Frame(float dt, int width, int height);
    void Event(const SDL_Event& e);
    void Input(const platform::DrivingInput& in);
    void SceneReady();
    void Check(const TapeCheck& c);
    // Flushes and closes; false (with the reason) when anything was lost.
    bool Close(std::string& problem);
    ~TapeWriter();

private:
    void Put(const void* bytes, size_t n);
    std::FILE* file_ = nullptr;
    std::string problem_;
};

bool SameInput(const platform::DrivingInput& a, const platform::DrivingInput& b);

// Events that carry pointers to memory of their own (dropped files, user
// events) cannot be stored; nothing in a drive needs them.
bool Storable(const SDL_Event& e);

}  // namespace app
