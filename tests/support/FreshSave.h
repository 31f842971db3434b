#pragma once
// A save file of its own for the running test, in a folder named after it
// under the temporary data directory (wiped first).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/Paths.h"
#include "platform/save/SaveFile.h"

namespace testing_support {

inline std::filesystem::path OpenFreshSave() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    const std::filesystem::path dir = platform::Paths::DataDir() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    platform::SaveFile::OpenDefault(dir / "save.db");
    return dir;
}

}  // namespace testing_support
