#pragma once
// An append-only file of JSON lines in the data folder: what the local
// attribution and analytics services "send".
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

class JsonLinesFile {
public:
    explicit JsonLinesFile(std::filesystem::path file);
    // Writes one line and flushes it, so a crash loses nothing sent.
    void Append(const nlohmann::ordered_json& record);
    const std::filesystem::path& Path() const { return file_; }
    // Every record in the file; lines that do not parse are skipped.
    static std::vector<nlohmann::ordered_json> ReadAll(const std::filesystem::path& file);

private:
    std::filesystem::path file_;
    std::ofstream out_;
    bool failed_ = false;
};

}  // namespace platform
