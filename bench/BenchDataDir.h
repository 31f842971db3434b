#pragma once
// A data folder of the benchmark's own, with the save file in it; removed
// on every way out.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/Paths.h"
#include "platform/save/SaveFile.h"

struct BenchDataDir {
    std::filesystem::path dir;

    BenchDataDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarmaq-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        dir = pattern;
        platform::Paths::SetDataDir(dir);
        platform::SaveFile::OpenDefault(dir / "save.db");
    }
    ~BenchDataDir() {
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    explicit operator bool() const { return !dir.empty(); }
};
