/*
 * Gives settings their own default instance and log label, while SaveFile does the storing.
 */
#include "platform/save/SettingsStore.h"

#include "platform/core/Paths.h"

namespace platform {
namespace {

// Separate from the save file's slot, so replacing one leaves the other open.
std::unique_ptr<SettingsStore>& DefaultSettings() {
    static std::unique_ptr<SettingsStore> settings;
    return settings;
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path path) : SaveFile(std::move(path), "Settings file") {}

SettingsStore& SettingsStore::Default() {
    auto& settings = DefaultSettings();
    if (!settings) settings = std::make_unique<SettingsStore>(Paths::DataDir() / "settings.db");
    return *settings;
}

SettingsStore& SettingsStore::OpenDefault(const std::filesystem::path& path) {
    auto& settings = DefaultSettings();
    // Closes the old database before the next opens, as both may share a path.
    settings.reset();
    settings = std::make_unique<SettingsStore>(path);
    return *settings;
}

}  // namespace platform
