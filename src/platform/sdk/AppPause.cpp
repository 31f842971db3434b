/*
 * Splits a pause into two steps: the signal handler stops the clock at once and raises a flag, and
 * the end-of-frame hook does the disk writes. Resuming restores the clock but leaves the flag, so
 * a pause and resume within one frame still flush.
 */
#include "platform/sdk/AppPause.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/save/SaveFile.h"
#include "platform/save/SettingsStore.h"
#include "platform/sdk/AppLifecycle.h"

namespace platform {

AppPause& AppPause::Get() { return World::Current().Service<AppPause>(); }

AppPause::AppPause() {
    lifecycle_ = AppLifecycle::paused().Connect([this](bool paused) { OnPaused(paused); });
}

void AppPause::OnPaused(bool paused) {
    if (paused) {
        // A repeated pause must not overwrite the held scale with 0: from 1.5, the first stores
        // 1.5 and a second leaves it.
        if (!heldScale_) heldScale_ = Time::timeScale();
        Time::SetTimeScale(0.f);
        flushDue_ = true;
        Log::Info("App paused: game time stops while the app is away");
        return;
    }
    // A dialog that paused the game before the app went keeps it paused.
    if (heldScale_ && Time::timeScale() == 0.f) Time::SetTimeScale(*heldScale_);
    heldScale_.reset();
    Log::Info("App resumed: game time runs at {:.2f}", Time::timeScale());
}

void AppPause::OnEndOfFrame() {
    if (!flushDue_) return;
    // Cleared first, so one pause flushes once.
    flushDue_ = false;
    SaveFile& save = SaveFile::Default();
    save.Flush();
    SettingsStore::Default().Flush();
    if (save.Saving())
        Log::Info("App paused: progress saved to \"{}\"", save.Path().string());
    else
        Log::Info("App paused: progress is not on the disk ({})", save.NotSavingReason());
}

}  // namespace platform
