/*
 * Gives each test its own folder, named after suite and test, and helpers to read and write raw
 * files in it.
 */
#pragma once
// A fresh folder per test inside the test run's data directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/Paths.h"

namespace platform::test {

class SaveTestDir : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Parameterised tests have slashes in their names, which would otherwise make nested
        // folders.
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = Paths::DataDir() / name;
        // Cleared before the test and not after it, so the files of a failed test stay for
        // inspection.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }

    std::filesystem::path File(const std::string& name = "save.db") const { return dir_ / name; }

    // A file that can't be opened reads as an empty string.
    static std::string ReadBytes(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the bytes can be read back
        // at once.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    std::filesystem::path dir_;
};

}  // namespace platform::test
