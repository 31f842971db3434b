#pragma once
// Scene loading by name (content/scenes/<Name>.json), single mode: the new
// scene replaces every open scene; persistent objects stay. The document is
// read and parsed on a worker thread; the switch itself happens at the end of
// a frame, once activation is allowed.
#include <functional>
#include <future>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Signal.h"
#include "platform/core/System.h"

namespace platform {

class AsyncOperation {
public:
    // 0..0.9 while loading; it stays at 0.9 while activation is held; 1 when done.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // The scene could not be read or parsed; it will never be done.
    bool failed() const { return failed_; }
    bool allowSceneActivation = true;
    const std::string& sceneName() const { return name_; }
    Signal<> completed;

private:
    friend class SceneManager;
    std::string name_;
    float progress_ = 0.f;
    bool done_ = false;
    bool failed_ = false;
    std::future<std::optional<nlohmann::json>> doc_;
    std::optional<nlohmann::json> parsed_;
};

class SceneManager : public System {
public:
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // Loads at the end of this frame (or the next one when called outside a frame).
    static void LoadScene(const std::string& name);
    // Builds the scene now; for the boot and for tests.
    static bool LoadSceneNow(const std::string& name);
    static const std::string& ActiveSceneName();
    static Signal<const std::string&>& sceneLoaded();

    // Asked at the end of each frame while a scene document is being read:
    // may the game go on as if the reading were done? (It is waited for if
    // not.) Without a check the worker is only polled, so the frame of the
    // switch follows the wall clock; runs that must repeat frame for frame
    // (headless runs, recordings, replays) decide it themselves.
    using ReadyCheck = std::function<bool(bool workerDone)>;
    static void SetReadyCheck(ReadyCheck check);

    void OnEndOfFrame() override;

private:
    ReadyCheck readyCheck_;
    static SceneManager& Get();
    static bool Activate(const std::string& name, const nlohmann::json& doc);
    std::shared_ptr<AsyncOperation> pending_;
    Signal<const std::string&> loaded_;
};

}  // namespace platform
