// Writes seeds for SaveOpenFuzz into DIR: real saves in the shapes the
// open path has to tell apart (sound, with a live log, stamped by a newer
// game or another program, damaged with a sound backup, with another
// database's log), each in the fuzz target's input format.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/save/SaveFile.h"
#include "platform/save/SaveFormat.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Exec(const fs::path& db, const char* sql) {
    sqlite3* c = nullptr;
    sqlite3_open(db.c_str(), &c);
    sqlite3_exec(c, sql, nullptr, nullptr, nullptr);
    sqlite3_close(c);
}

void MakeSave(const fs::path& file) {
    platform::SaveFile save(file);
    save.SetInt("user_money_", 5000);
    save.SetInt("selected_vehicle_id", 3);
    save.SetBool("unlock_vehicle_3", true);
    save.SetFloat("a_sound", 0.5f);
    save.SetString("name", "driver");
    save.SetJson("deform_id_3", nlohmann::json::parse(R"([{"carPos":[1,2,3],"impulse":4.5,"contactPoints":[[0,1,0]]}])"));
}

// The log of a database that is still open, as a crash leaves it.
std::string LiveLog(const fs::path& file, const std::function<void(sqlite3*)>& write) {
    sqlite3* c = nullptr;
    sqlite3_open(file.c_str(), &c);
    sqlite3_exec(c, "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0", nullptr, nullptr, nullptr);
    write(c);
    std::string log = Read(platform::SaveFormat::LogPath(file));
    sqlite3_close(c);
    return log;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const fs::path out = argv[1];
    const fs::path work = out / ".work";
    fs::create_directories(work);
    auto seed = [&](const char* name, const std::string& bytes) {
        std::ofstream(out / name, std::ios::binary) << bytes;
    };
    auto fresh = [&] {
        fs::remove_all(work);
        fs::create_directories(work);
        return work / "save.db";
    };

    fs::path file = fresh();
    MakeSave(file);
    const std::string sound = Read(file);
    seed("sound", sound);
    seed("sound-with-backup", sound + "\n--backup--\n" + sound);
    seed("damaged-with-backup", sound.substr(0, sound.size() / 2) + "\n--backup--\n" + sound);

    const std::string ownLog = LiveLog(file, [](sqlite3* c) {
        sqlite3_exec(c, "INSERT OR REPLACE INTO entries VALUES ('user_money_', 0, 9000)", nullptr, nullptr, nullptr);
    });
    seed("with-its-log", sound + "\n--wal--\n" + ownLog);

    file = fresh();
    const std::string otherLog = LiveLog(file, [](sqlite3* c) {
        sqlite3_exec(c, "CREATE TABLE scores (who TEXT, points INTEGER); INSERT INTO scores VALUES ('x', 1)", nullptr,
                     nullptr, nullptr);
    });
    seed("with-another-databases-log", sound + "\n--wal--\n" + otherLog);

    file = fresh();
    MakeSave(file);
    Exec(file, "PRAGMA user_version = 99");
    seed("newer", Read(file));
    Exec(file, "PRAGMA application_id = 12345");
    seed("foreign", Read(file));

    fs::remove_all(work);
    return 0;
}
