/*
 * Runs the outside services for one world: construction fills the slots, then each input step
 * moves the timers and delivers queued events. The installer is shared by the whole process, while
 * clock, queue and slots belong to each Services.
 */
#include "platform/sdk/Services.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/sdk/DesktopServices.h"

namespace platform {
namespace {

// Set once by the app's start-up, before its first world.
Services::Installer& ChosenInstaller() {
    // A local static exists from its first use, so it doesn't depend on the order in which globals
    // are initialised.
    static Services::Installer installer;
    return installer;
}

}  // namespace

void Services::SetInstaller(Installer installer) { ChosenInstaller() = std::move(installer); }

Services::Services(ServiceSettings& settings)
    : settings_(settings), prefs_(std::make_shared<NativePreferences>(NativePreferences::DefaultFile())) {
    if (const Installer& install = ChosenInstaller())
        install(*this);
    else
        InstallDesktopServices(*this);
    // Must follow the installer, as it fills only what was left empty. OverlayActive and the slot
    // accessors dereference without a null test and rely on this.
    FillEmptySlots();
}

Services::Services() : Services(ServiceSettings::Current()) {}

Services::~Services() {
    // Its dependency checks run on threads of their own and post to the queue.
    if (analytics_.local) analytics_.local->Join();
}

void Services::FillEmptySlots() {
    const std::string missing = InstallLocalStandIns(*this, StandIns::WhereEmpty);
    if (!missing.empty()) Log::Error("Services: nothing was installed for {}; the local stand-ins take their place", missing);
}

Services& Services::Get() { return World::Current().Service<Services>(); }

void Services::OnInput() { Pump(Time::unscaledDeltaTime()); }

void Services::Pump(double realSeconds) {
    // Timers go first, so an event that a due timer queues is delivered in the same frame rather
    // than the next.
    timers_.Advance(realSeconds);
    queue_.Drain();
}

void Services::EnsureScreens(ServiceScreens which) {
    if (screens_) screens_(*this, which);
}

bool Services::OverlayActive() const {
    return mediation_.sdk->FullScreenShowing() || appOpen_.sdk->FullScreenShowing() || consent_.sdk->FormShowing() ||
           purchasing_.sdk->PurchaseDialogShowing();
}

}  // namespace platform
