/*
 * Reads a settings document and turns each failure into an empty result, so callers have one case
 * to handle. If the file exists but is unusable, it first tries to rename it, so that its contents
 * are kept.
 */
#include "platform/sdk/SettingsFile.h"

#include <ctime>
#include <system_error>

#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"
#include "platform/save/SaveFile.h"

namespace platform {

std::optional<nlohmann::json> SettingsFile::Load(const std::filesystem::path& file, std::string_view what) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Looks at the link itself, not its target, so a dangling link counts as present and goes on
    // to the read.
    if (!fs::exists(fs::symlink_status(file, ec))) return std::nullopt;
    std::string problem;
    std::optional<nlohmann::json> doc = JsonFile::Read(file, problem);
    if (doc && doc->is_object()) return doc;
    if (doc) problem = "it is not a JSON object";

    const fs::path aside = SaveFile::AsidePath(file, std::time(nullptr));
    fs::rename(file, aside, ec);
    if (ec)
        Log::Error("{} \"{}\" cannot be used ({}) and could not be moved to \"{}\" ({}); using the defaults", what,
                   file.string(), problem, aside.string(), ec.message());
    else
        Log::Error("{} \"{}\" cannot be used ({}); moved it to \"{}\" and using the defaults", what, file.string(),
                   problem, aside.string());
    return std::nullopt;
}

}  // namespace platform
