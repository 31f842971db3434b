#include "platform/sdk/NativePreferences.h"

#include <fstream>
#include <limits>
#include <system_error>

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace platform {

NativePreferences::NativePreferences(std::filesystem::path file) : file_(std::move(file)) { Load(); }

std::filesystem::path NativePreferences::DefaultFile() { return Paths::DataDir() / "native_prefs.json"; }

void NativePreferences::Load() {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    std::string problem;
    {
        std::ifstream in(file_);
        try {
            nlohmann::json doc = nlohmann::json::parse(in);
            if (doc.is_object()) {
                values_ = std::move(doc);
                return;
            }
            problem = "it is not a JSON object";
        } catch (const nlohmann::json::parse_error& e) {
            problem = e.what();
        }
    }
    std::filesystem::path aside = file_;
    aside += ".corrupt";
    for (int n = 2; std::filesystem::exists(aside, ec); ++n) {
        aside = file_;
        aside += ".corrupt-" + std::to_string(n);
    }
    std::filesystem::rename(file_, aside, ec);
    Log::Error("Native preferences {} are damaged ({}); moved to {} and starting empty", file_.string(), problem,
               aside.string());
}

void NativePreferences::Write() {
    std::error_code ec;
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
    if (it == values_.end() || !it->is_number_integer()) return std::nullopt;
    const auto v = it->get<int64_t>();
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
    if (values_.erase(std::string(key)) > 0) Write();
}

}  // namespace platform
