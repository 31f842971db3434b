// Loads the city and drives a few seconds of it headless. It names no game
// type: the components the scene needs are there only if every library the
// program links was kept and loaded. Exits 0 only for a clean load.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/content/Content.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Paths.h"
#include "platform/core/World.h"
#include "platform/save/SaveFile.h"

// The libraries see glm's vectors as plain x, y, z, w; a program that saw
// them otherwise would be compiled against a different Vec3.
template <class V>
concept HasColourNames = requires(V v) { v.r; };
static_assert(!HasColourNames<platform::Vec3>);

int main() {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "tarmaq-consumer-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 2;
    const fs::path dir = pattern;
    platform::Paths::SetDataDir(dir);
    platform::Paths::SetContentDir(CONTENT_DIR);
    platform::SaveFile::OpenDefault(dir / "save.db");

    bool loaded = false;
    {
        platform::World world;
        loaded = platform::SceneManager::LoadSceneNow("GameScene");
        world.Step(120);
    }
    const int errors = platform::Log::ErrorCount() + platform::Content::errorCount();
    std::printf("GameScene %s, %d errors\n", loaded ? "loaded" : "not loaded", errors);

    std::error_code ec;
    fs::remove_all(dir, ec);
    return loaded && errors == 0 ? 0 : 1;
}
