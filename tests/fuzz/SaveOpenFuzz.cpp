// The save file's open path, fed hostile files: whatever lies in the data
// folder (a save, its write-ahead log, its backup), opening it, reading every
// value, writing, settling and opening it again must never crash, hang or
// trip ASan or UBSan.
//
// One input is up to three files, split by marker lines:
//   <save.db bytes> [\n--wal--\n <save.db-wal bytes>] [\n--backup--\n <save.db.backup bytes>]
// Seeds: SaveOpenSeeds DIR writes a few real ones (see the README).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/save/SaveFile.h"
#include "platform/save/SaveFormat.h"

namespace {

namespace fs = std::filesystem;
using platform::SaveFile;

constexpr std::string_view kWalMarker = "\n--wal--\n";
constexpr std::string_view kBackupMarker = "\n--backup--\n";

fs::path& Folder() {
    static fs::path folder;
    return folder;
}

void Write(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Takes the part of `rest` after `marker`, if there is one, out of `rest`.
std::string_view Split(std::string_view& rest, std::string_view marker, bool& found) {
    const size_t at = rest.find(marker);
    found = at != std::string_view::npos;
    if (!found) return {};
    std::string_view tail = rest.substr(at + marker.size());
    rest = rest.substr(0, at);
    return tail;
}

void ReadEverything(const SaveFile& save) {
    for (const std::string& key : save.Keys()) {
        switch (*save.TypeOf(key)) {
            case platform::SaveType::Int: (void)save.GetInt(key, 0); break;
            case platform::SaveType::Float: (void)save.GetFloat(key, 0.f); break;
            case platform::SaveType::Bool: (void)save.GetBool(key, false); break;
            case platform::SaveType::String: (void)save.GetString(key); break;
            case platform::SaveType::Json: (void)save.HasKey(key); break;
        }
        (void)save.GetInt(key, 0);  // and as the wrong type
    }
    (void)save.Saving();
    (void)save.NotSavingReason();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/tarmaq-fuzz-save-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    Folder() = pattern;
    platform::Log::SetConsole(false);
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(Folder(), ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    bool hasBackup = false;
    bool hasLog = false;
    const std::string_view backup = Split(rest, kBackupMarker, hasBackup);
    const std::string_view log = Split(rest, kWalMarker, hasLog);

    const fs::path dir = Folder() / "data";
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    const fs::path file = dir / "save.db";
    Write(file, rest);
    if (hasLog) Write(platform::SaveFormat::LogPath(file), log);
    if (hasBackup) Write(SaveFile::BackupPath(file), backup);

    {
        SaveFile save(file);
        ReadEverything(save);
        save.SetInt("user_money_", 1);
        save.SetJson("deform_id_1", nlohmann::json::array({1, 2}));
        save.DeleteKey("unlock_vehicle_2");
        save.Settle();
        save.Drain();
    }
    // Whatever the first open made of it, the second must cope with too.
    SaveFile again(file);
    ReadEverything(again);
    return 0;
}
