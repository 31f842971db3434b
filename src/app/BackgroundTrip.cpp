/*
 * Starts one routine that sleeps, queues the pair of background events, sleeps again and queues
 * the foreground pair, each pair in the order SDL sends it.
 */
#include "BackgroundTrip.h"

#include <SDL2/SDL.h>

#include <initializer_list>

#include "platform/core/Log.h"
#include "platform/input/Input.h"

using namespace platform;

namespace app {
namespace {

void Queue(std::initializer_list<SDL_EventType> types) {
    for (SDL_EventType type : types) {
        SDL_Event e{};
        e.type = type;
        Input::Get().QueueEvent(e);
    }
}

}  // namespace

void BackgroundTrip::OnStart() { StartRoutine(Trip()); }

Routine BackgroundTrip::Trip() {
    co_await WaitUnscaled(static_cast<float>(at_));
    Log::Info("Test: the app goes to the background for {:.1f} s", away_);
    Queue({SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND});
    // Counted from the background pair: at 5 with away 3, the return is queued about 8 seconds in.
    co_await WaitUnscaled(static_cast<float>(away_));
    Log::Info("Test: the app comes back to the foreground");
    Queue({SDL_APP_WILLENTERFOREGROUND, SDL_APP_DIDENTERFOREGROUND});
}

}  // namespace app
