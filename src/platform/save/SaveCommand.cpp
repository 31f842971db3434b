#include "platform/save/SaveCommand.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>

#include "platform/core/JsonFile.h"
#include "platform/core/Paths.h"
#include "platform/save/DataDirLock.h"
#include "platform/save/SaveFile.h"

namespace platform {
namespace {

constexpr const char* kUsage =
    "usage: tarmaq save dump\n"
    "       tarmaq save get KEY\n"
    "       tarmaq save set KEY TYPE VALUE   (TYPE: int, float, bool, string, json)\n";

int Usage(std::ostream& err, const std::string& problem) {
    err << "save: " << problem << "\n" << kUsage;
    return 2;
}

// Accepts the text only if the number uses all of it: "12abc" stops at the "a" and is refused, as
// are empty text, leading spaces and a plus sign.
template <class T>
bool ParseNumber(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

bool HasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

std::string Quoted(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A key as dump prints it: as it is, or quoted when a tab or a line break in
// it would split the line (a file written by something else may hold one).
std::string DumpKey(const std::string& key) { return key.empty() || HasControlCharacter(key) ? Quoted(key) : key; }

bool Opened(const SaveFile& file, const char* command, std::ostream& err) {
    if (file.Readable()) return true;
    err << "save " << command << ": the save file " << file.Path() << " could not be opened\n";
    return false;
}

// Dump keeps one entry per line, so string values are quoted and escaped there.
std::string DumpText(const SaveFile::Entry& entry) {
    if (entry.type == SaveType::String) return Quoted(entry.value);
    return entry.value;
}

int Set(SaveFile& file, const std::string& key, const std::string& typeName, const std::string& text,
        std::ostream& err) {
    const std::optional<SaveType> type = ParseSaveType(typeName);
    if (!type) return Usage(err, "unknown type '" + typeName + "' (expected int, float, bool, string or json)");
    auto bad = [&](const char* what) {
        err << "save set: '" << text << "' is not " << what << "\n";
        return 1;
    };
    if (key.empty()) {
        err << "save set: the key is empty\n";
        return 1;
    }
    if (HasControlCharacter(key)) {
        err << "save set: the key " << Quoted(key) << " holds a control character (a tab or a line break)\n";
        return 1;
    }
    if (!file.Persistent()) {
        // A newer game's save or another program's file is read, never written.
        err << "save set: " << file.NotSavingReason() << " (" << file.Path() << "); nothing was written\n";
        return 1;
    }

    bool stored = false;
    switch (*type) {
        case SaveType::Int: {
            int value = 0;
            if (!ParseNumber(text, value)) return bad("an int");
            stored = file.SetInt(key, value);
            break;
        }
        case SaveType::Float: {
            // Read as a double: from_chars calls 1e-50 out of a float's range,
            // yet it is a float (0) as surely as 1e50 is not.
            double value = 0;
            if (!ParseNumber(text, value) || !std::isfinite(value) ||
                std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
                return bad("a finite float");
            stored = file.SetFloat(key, static_cast<float>(value));
            break;
        }
        case SaveType::Bool: {
            if (text != "true" && text != "false" && text != "1" && text != "0")
                return bad("a bool (true, false, 1 or 0)");
            stored = file.SetBool(key, text == "true" || text == "1");
            break;
        }
        case SaveType::String: stored = file.SetString(key, text); break;
        case SaveType::Json: {
            std::string problem;
            std::optional<nlohmann::json> value = JsonFile::Parse(text, problem);
            if (!value) {
                err << "save set: '" << text << "' is not valid JSON for the save (" << problem << ")\n";
                return 1;
            }
            stored = file.SetJson(key, std::move(*value));
            break;
        }
    }
    if (!stored) {
        err << "save set: writing '" << key << "' to " << file.Path() << " failed\n";
        return 1;
    }
    return 0;
}

}  // namespace

int RunSaveCommand(SaveFile& file, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) return Usage(err, "missing subcommand");
    const std::string& command = args[0];
    if (command == "dump") {
        if (args.size() != 1) return Usage(err, "dump takes no arguments");
        if (!Opened(file, "dump", err)) return 1;
        for (const SaveFile::Entry& entry : file.Entries())
            out << DumpKey(entry.key) << '\t' << SaveTypeName(entry.type) << '\t' << DumpText(entry) << '\n';
        return 0;
    }
    if (command == "get") {
        if (args.size() != 2) return Usage(err, "get takes one KEY");
        if (!Opened(file, "get", err)) return 1;
        const std::optional<SaveFile::Entry> entry = file.Find(args[1]);
        if (!entry) {
            err << "save get: no key '" << args[1] << "'\n";
            return 1;
        }
        out << entry->value << '\n';
        return 0;
    }
    if (command == "set") {
        if (args.size() != 4) return Usage(err, "set takes KEY TYPE VALUE");
        return Set(file, args[1], args[2], args[3], err);
    }
    return Usage(err, "unknown subcommand '" + command + "'");
}

int RunSaveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // A value set while the game runs would be overwritten by the game's own
    // copy of the progress, so a change waits for the game to close; reading
    // is harmless.
    DataDirLock::Result folder;
    if (!args.empty() && args[0] == "set") {
        folder = DataDirLock::Take(Paths::DataDir());
        if (folder.held) {
            err << "save set: the game";
            if (folder.holder) err << " (process " << folder.holder << ")";
            err << " is running on " << Paths::DataDir() << "; close it first, nothing was written\n";
            return 1;
        }
    }
    return RunSaveCommand(SaveFile::Default(), args, out, err);
}

}  // namespace platform
