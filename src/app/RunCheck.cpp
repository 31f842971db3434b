/*
 * Boils the state of a run down to a few numbers that two runs can compare, and copies the data
 * folder's contents to JSON and back. CheckState hashes the player car's pose, then the saved
 * entries in the order Entries gives them, so their order counts as well as their content.
 * SnapshotDataDir and RestoreDataDir are a pair: they share the keys save, settings and files, and
 * the [key, type, value] triples that Values writes and PutValues reads. A change to the layout on
 * one side needs the same change on the other.
 */
#include "RunCheck.h"

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "platform/core/Paths.h"
#include "platform/core/Transform.h"
#include "platform/save/SaveCommand.h"
#include "platform/save/SaveFile.h"
#include "platform/save/SettingsStore.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// FNV-1a, 64 bits: the same bytes give the same hash on every run.
struct Hasher {
    uint64_t h = 14695981039346656037ull;
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    // Takes in the closing zero byte too, so that where a string ends counts: "ab" then "c" hashes
    // other bytes than "a" then "bc".
    void Text(const std::string& s) { Bytes(s.data(), s.size() + 1); }
};

nlohmann::json Values(const platform::SaveFile& file) {
    nlohmann::json out = nlohmann::json::array();
    for (const platform::SaveFile::Entry& e : file.Entries())
        out.push_back({e.key, std::string(platform::SaveTypeName(e.type)), e.value});
    return out;
}

// Runs each triple through the save command's "set", whose error text becomes the reason. It stops
// at the first bad triple, and those before it stay set. Anything but an array, such as the null
// passed for a missing key, counts as nothing to put back and succeeds.
bool PutValues(platform::SaveFile& file, const nlohmann::json& values, const char* what, std::string& problem) {
    if (!values.is_array()) return true;
    for (const nlohmann::json& v : values) {
        if (!v.is_array() || v.size() != 3 || !v[0].is_string() || !v[1].is_string() || !v[2].is_string()) {
            problem = std::string(what) + ": a value that is not [key, type, value]";
            return false;
        }
        std::ostringstream out, err;
        if (platform::RunSaveCommand(file, {"set", v[0], v[1], v[2]}, out, err) != 0) {
            problem = std::string(what) + ": " + err.str();
            return false;
        }
    }
    return true;
}

}  // namespace

TapeCheck CheckState(uint32_t second) {
    TapeCheck c;
    c.second = second;
    // NaN means there is no player car; the hash then covers the saved values alone.
    c.x = c.y = c.z = std::nanf("");
    Hasher h;
    if (platform::VehicleController* car = platform::VehicleManager::Get().playerVehicle()) {
        const platform::Vec3 p = car->transform().position();
        const platform::Quat q = car->transform().rotation();
        c.x = p.x;
        c.y = p.y;
        c.z = p.z;
        const float pose[7] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
        h.Bytes(pose, sizeof pose);
    }
    for (const platform::SaveFile::Entry& e : platform::SaveFile::Default().Entries()) {
        h.Text(e.key);
        h.Text(e.value);
    }
    c.hash = h.h;
    return c;
}

nlohmann::json SnapshotDataDir() {
    nlohmann::json files = nlohmann::json::object();
    std::error_code ec;
    for (const fs::directory_entry& f : fs::directory_iterator(platform::Paths::DataDir(), ec)) {
        // On failure file_size gives the largest number it can hold, so a file of unknown size is
        // skipped like one over 1048576 bytes.
        if (!f.is_regular_file(ec) || f.path().extension() != ".json" || f.file_size(ec) > (1u << 20)) continue;
        std::ifstream in(f.path(), std::ios::binary);
        files[f.path().filename().string()] =
            std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return {{"save", Values(platform::SaveFile::Default())},
            {"settings", Values(platform::SettingsStore::Default())},
            {"files", files}};
}

bool RestoreDataDir(const nlohmann::json& snapshot, std::string& problem) {
    if (!snapshot.is_object()) return true;
    if (const auto files = snapshot.find("files"); files != snapshot.end() && files->is_object()) {
        for (const auto& [name, text] : files->items()) {
            // Names from the file: plain names in the data folder, nothing else.
            if (!text.is_string() || name.empty() || name.find('/') != std::string::npos || name[0] == '.') {
                problem = "a settings file named \"" + name + "\" cannot be put back";
                return false;
            }
            std::ofstream out(platform::Paths::DataDir() / name, std::ios::binary);
            out << text.get<std::string>();
            // A failed open shows up here as well as a failed write, since both leave the stream
            // in error.
            if (!out.flush()) {
                problem = "cannot write " + name;
                return false;
            }
        }
    }
    // The settings are tried only once all the saved values are in.
    return PutValues(platform::SaveFile::Default(), snapshot.value("save", nlohmann::json()), "save", problem) &&
           PutValues(platform::SettingsStore::Default(), snapshot.value("settings", nlohmann::json()), "settings",
                     problem);
}

// Made of the binary's size and write time, not its contents, so a rebuild from the same source
// can give another stamp.
std::string BuildStamp() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return "unknown";
    const auto size = fs::file_size(exe, ec);
    const auto when = fs::last_write_time(exe, ec).time_since_epoch().count();
    return std::to_string(size) + "-" + std::to_string(when);
}

}  // namespace app
