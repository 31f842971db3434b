#pragma once
// JSON that comes from outside the program: content documents, settings
// files, saved values, command lines. Whatever the bytes are, reading them
// gives a value or one sentence saying what is wrong; never an exception, an
// abort or a blown stack further on (nlohmann copies and dumps recursively).
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

class JsonFile {
public:
    // Deeper than anything we author by far, shallow enough for any stack.
    static constexpr int kMaxDepth = 128;
    static constexpr std::size_t kMaxBytes = std::size_t{64} << 20;

    // Parses `text`. Syntax errors, numbers beyond a double's range and
    // nesting past kMaxDepth give nothing, with the reason in `problem`.
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string& problem, bool comments = false);

    // The whole of a regular file. A folder, a FIFO, a device, a file past
    // `maxBytes` or a failed read give nothing, with the reason in `problem`.
    static std::optional<std::string> ReadText(const std::filesystem::path& file, std::string& problem,
                                               std::size_t maxBytes = kMaxBytes);

    // ReadText, then Parse.
    static std::optional<nlohmann::json> Read(const std::filesystem::path& file, std::string& problem,
                                              bool comments = false);
};

}  // namespace platform
