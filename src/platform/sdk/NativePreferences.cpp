/*
 * Keeps strings and integers in one JSON object in memory and mirrors it to a file. The
 * constructor loads the file once; after that, lookups read memory only, and a change rewrites the
 * whole file through Write. A failed write is not returned to the caller: the value stays in
 * memory and goes out with the next write that succeeds.
 */
#include "platform/sdk/NativePreferences.h"

#include <fstream>
#include <limits>
#include <system_error>

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/sdk/SettingsFile.h"

namespace platform {

NativePreferences::NativePreferences(std::filesystem::path file) : file_(std::move(file)) { Load(); }

std::filesystem::path NativePreferences::DefaultFile() { return Paths::DataDir() / "native_prefs.json"; }

void NativePreferences::Load() {
    // Without a document, values_ stays the empty object it is initialised to, so lookups simply
    // miss.
    if (auto doc = SettingsFile::Load(file_, "Native preferences")) values_ = std::move(*doc);
}

void NativePreferences::Write() {
    std::error_code ec;
    // The error_code form does not throw when the folder cannot be made.
    std::filesystem::create_directories(file_.parent_path(), ec);
    if (const std::optional<std::string> problem = Files::Replace(file_, values_.dump(2) + '\n')) {
        // Every write holds all the values, so the first one that works
        // stores what failed before; one line per failing streak is enough.
        if (!writeFailing_)
            Log::Error("Native preferences {}: cannot write the file ({}); changes are kept for this session only",
                       file_.string(), *problem);
        writeFailing_ = true;
        return;
    }
    writeFailing_ = false;
}

std::optional<std::string> NativePreferences::GetString(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::optional<int> NativePreferences::GetInt(std::string_view key) const {
    auto it = values_.find(key);
    // A string under this key counts as missing here, so Has can be true while GetInt returns
    // nothing.
    if (it == values_.end() || !it->is_number_integer()) return std::nullopt;
    const auto v = it->get<int64_t>();
    // Checked in 64 bits before narrowing: a stored 3000000000 reads as missing instead of
    // wrapping.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(v);
}

bool NativePreferences::Has(std::string_view key) const { return values_.contains(key); }

void NativePreferences::SetString(std::string_view key, std::string_view value) {
    values_[std::string(key)] = std::string(value);
    Write();
}

void NativePreferences::SetInt(std::string_view key, int value) {
    values_[std::string(key)] = value;
    Write();
}

void NativePreferences::Remove(std::string_view key) {
    // Erasing an absent key removes nothing and so costs no disk write.
    if (values_.erase(std::string(key)) > 0) Write();
}

}  // namespace platform
