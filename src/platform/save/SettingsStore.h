#pragma once
// The engine's key-value settings: the same store as the save file, kept in
// its own file so settings and progress can be reset apart.
#include "platform/save/SaveFile.h"

namespace platform {

class SettingsStore : public SaveFile {
public:
    explicit SettingsStore(std::filesystem::path path);

    // Opened on first use at Paths::DataDir()/settings.db; OpenDefault swaps
    // in another file (references from before are no longer valid).
    static SettingsStore& Default();
    static SettingsStore& OpenDefault(const std::filesystem::path& path);
};

}  // namespace platform
