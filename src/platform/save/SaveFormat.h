#pragma once
// What a database file on disk is, judged without changing it: a sound save
// of ours, one from a newer version of the game, another program's file, or
// a damaged one. The save file, its backups and the tools share the verdict.
#include <filesystem>
#include <string>

struct sqlite3;

namespace platform {

struct SaveVerdict {
    enum class Kind {
        Ok,       // ours (or not yet anybody's) and readable
        Damaged,  // unreadable, or not shaped like a save: moved aside
        Newer,    // ours, from a newer version: read, never written
        Foreign,  // stamped by another program: left untouched
        Failed,   // could not be looked at (I/O, locks): nothing is known
    };
    Kind kind = Kind::Failed;
    bool fresh = false;       // no tables at all: a new file
    bool needsStamp = false;  // ours, but without our stamp or an older format
    bool hasEntries = false;  // the entries table is there, in the shape we read
    std::string problem;      // why, when not Ok (or why Newer or Foreign)
    int code = 0;             // SQLite's extended result code, when it failed
};

class SaveFormat {
public:
    // "TrMq" in the file header, so the file is recognisable without the game.
    static constexpr int kApplicationId = 0x54724d71;
    // The format this game reads and writes. A file stamped with a higher one
    // is from a newer game: read, never written.
    static constexpr int kVersion = 1;

    // Looks at an open connection: integrity, stamps, table shape.
    static SaveVerdict Inspect(sqlite3* db);

    enum class Reading {
        WithLog,         // as the game sees it, the write-ahead log applied
        LogShmReadOnly,  // the same where the log's index cannot be written
        FileAlone,       // the main file only, as if no log lay beside it
    };
    // True when a write-ahead log with anything in it lies beside `path`.
    static bool HasLog(const std::filesystem::path& path);
    // FileAlone without such a log (reading one leaves files beside the
    // database, even when only reading), else WithLog.
    static Reading ReadingOf(const std::filesystem::path& path);
    // Opens `path` for reading only; null (and the reason in `problem`) when
    // it cannot be opened.
    static sqlite3* OpenForReading(const std::filesystem::path& path, Reading how, std::string& problem);
    // Opens, inspects, closes.
    static SaveVerdict InspectFile(const std::filesystem::path& path, Reading how);

    // "<path>-wal" and "<path>-shm": the files SQLite keeps beside a database.
    static std::filesystem::path LogPath(const std::filesystem::path& path);
    static std::filesystem::path IndexPath(const std::filesystem::path& path);
};

}  // namespace platform
