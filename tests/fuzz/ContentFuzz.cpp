// Content documents: whatever the bytes, the loader refuses what it cannot
// use with errors and never crashes, hangs or runs out of memory. An input
// is one document in a copy of content/ (so the shipped templates it names
// are there), loaded as a scene when it has "objects", as an asset when it
// has a "type", as a template otherwise, and then run for two frames.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/content/Assets.h"
#include "platform/content/Content.h"
#include "platform/content/SceneManager.h"
#include "platform/core/JsonFile.h"
#include "platform/core/World.h"
#include "platform/save/SaveFile.h"

namespace {

fuzz::fs::path g_content;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Start();
    g_content = fuzz::ScratchDir() / "content";
    fuzz::fs::copy(TARMAQ_CONTENT_DIR, g_content, fuzz::fs::copy_options::recursive);
    fuzz::fs::create_directories(g_content / "fuzz");
    platform::Paths::SetContentDir(g_content);
    platform::SaveFile::OpenDefault(fuzz::ScratchDir() / "data" / "save.db");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string problem;
    const auto doc = platform::JsonFile::Parse(text, problem, /*comments=*/true);
    const bool scene = doc && doc->is_object() && doc->contains("objects");
    const bool asset = doc && doc->is_object() && doc->contains("type");
    fuzz::WriteFile(scene ? g_content / "scenes" / "Fuzz.json" : g_content / "fuzz" / "Input.json", text);

    platform::Content::ClearCache();
    platform::Assets::ClearCache();
    {
        platform::World world;
        if (scene)
            platform::SceneManager::LoadSceneNow("Fuzz");
        else if (asset)
            platform::Assets::Load("fuzz/Input");
        else
            platform::Content::Instantiate("fuzz/Input");
        world.Step(2);
    }
    return 0;
}
