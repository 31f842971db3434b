#pragma once
// A data folder of the benchmark's own, with the save file in it; the save
// is let go and the folder removed on every way out.
#include "BenchTempDir.h"
#include "platform/core/Paths.h"
#include "platform/save/SaveFile.h"

struct BenchDataDir : BenchTempDir {
    BenchDataDir() {
        if (dir.empty()) return;
        platform::Paths::SetDataDir(dir);
        platform::SaveFile::OpenDefault(dir / "save.db");
    }
    ~BenchDataDir() {
        if (!dir.empty()) platform::SaveFile::OpenDefault(dir / "closed.db");
    }
};
