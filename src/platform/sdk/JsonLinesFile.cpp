/*
 * Appends JSON records one per line and reads them back. The file is opened on the first append,
 * and a failed open is remembered, so the error is logged once and later records are dropped
 * silently.
 */
#include "platform/sdk/JsonLinesFile.h"

#include "platform/core/Log.h"

namespace platform {

JsonLinesFile::JsonLinesFile(std::filesystem::path file) : file_(std::move(file)) {}

void JsonLinesFile::Append(const nlohmann::ordered_json& record) {
    if (!out_.is_open() && !failed_) {
        std::error_code ec;
        // The error code keeps a failed folder creation from throwing; the open below then fails
        // and reports it.
        std::filesystem::create_directories(file_.parent_path(), ec);
        out_.open(file_, std::ios::app);
        if (!out_) {
            failed_ = true;
            Log::Error("{}: cannot open the file for appending; records are dropped", file_.string());
        }
    }
    if (failed_) return;
    out_ << record.dump() << '\n';
    out_.flush();
}

std::vector<nlohmann::ordered_json> JsonLinesFile::ReadAll(const std::filesystem::path& file) {
    std::vector<nlohmann::ordered_json> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        auto j = nlohmann::ordered_json::parse(line, nullptr, false);
        if (!j.is_discarded()) out.push_back(std::move(j));
    }
    return out;
}

}  // namespace platform
