/*
 * Loads scenes through a single pending slot: LoadSceneAsync starts a worker that parses the
 * document, and OnEndOfFrame polls it, waits for permission and then switches. LoadSceneNow does
 * the same work in one blocking call. Both end in Activate, which unloads, builds and then
 * notifies listeners.
 */
#include "platform/content/SceneManager.h"

#include "platform/content/Content.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/World.h"

namespace platform {

SceneManager& SceneManager::Get() { return World::Current().Service<SceneManager>(); }

Signal<const std::string&>& SceneManager::sceneLoaded() { return Get().loaded_; }

const std::string& SceneManager::ActiveSceneName() { return World::Current().ActiveScene().name(); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    SceneManager& sm = Get();
    auto op = std::make_shared<AsyncOperation>();
    op->name_ = name;
    auto path = Content::PathOf("scenes/" + name);
    // A refused name returns an already failed operation and leaves an earlier pending load in
    // place.
    if (!path) {
        op->failed_ = true;
        Log::Error("Scene \"{}\" cannot be loaded", name);
        return op;
    }
    // The path is captured by copy because the local is gone once this function returns. The
    // future's destructor waits for the worker, so dropping the last reference to an unfinished
    // operation blocks.
    op->doc_ = std::async(std::launch::async, [p = *path] { return Content::Read(p); });
    op->progress_ = 0.1f;
    if (sm.pending_ && !sm.pending_->done_)
        Log::Error("Scene \"{}\" replaces the pending load of \"{}\"", name, sm.pending_->name_);
    sm.pending_ = op;
    return op;
}

void SceneManager::LoadScene(const std::string& name) { LoadSceneAsync(name); }

bool SceneManager::LoadSceneNow(const std::string& name) {
    Get();
    auto path = Content::PathOf("scenes/" + name);
    if (!path) return false;
    auto doc = Content::Read(*path);
    if (!doc) return false;
    return Activate(name, *doc);
}

bool SceneManager::Activate(const std::string& name, const nlohmann::json& doc) {
    World& w = World::Current();
    w.UnloadScenes(name);
    const bool ok = Content::BuildScene(doc, "scenes/" + name + ".json");
    Log::Info("Scene \"{}\" loaded", name);
    sceneLoaded().Emit(name);
    return ok;
}

void SceneManager::SetReadyCheck(ReadyCheck check) { Get().readyCheck_ = std::move(check); }

void SceneManager::OnEndOfFrame() {
    if (!pending_) return;
    std::shared_ptr<AsyncOperation> op = pending_;
    if (op->failed_) {
        pending_.reset();
        return;
    }
    if (!op->parsed_) {
        const bool done = op->doc_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        // If the check says yes before the worker is done, get() below blocks until it is.
        // Otherwise progress creeps from 0.1 to its 0.8 cap in about 14 frames.
        if (!(readyCheck_ ? readyCheck_(done) : done)) {
            op->progress_ = std::min(0.8f, op->progress_ + 0.05f);
            return;
        }
        // get() may be called once; a filled parsed_ makes later frames skip this block while
        // activation is held.
        op->parsed_ = op->doc_.get();
        if (!op->parsed_) {
            op->failed_ = true;
            pending_.reset();
            Log::Error("Scene \"{}\" cannot be loaded", op->name_);
            return;
        }
        op->progress_ = 0.9f;
    }
    if (!op->allowSceneActivation) return;
    // Cleared before Activate, so a load requested by a sceneLoaded listener takes the slot and is
    // not erased; `op` keeps the operation alive.
    pending_.reset();
    Activate(op->name_, *op->parsed_);
    op->parsed_.reset();
    op->progress_ = 1.f;
    // Set before the signal, so `completed` handlers already see isDone() as true.
    op->done_ = true;
    op->completed.Emit();
}

}  // namespace platform
