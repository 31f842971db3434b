/*
 * Runs all tests against a temporary data directory, removed afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/Paths.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::string pattern = (std::filesystem::temp_directory_path() / "tarmaq-test-XXXXXX").string();
    // Fills in the X's in place; `dir` points into `pattern`.
    const char* dir = mkdtemp(pattern.data());
    if (!dir) return 2;
    setenv("TARMAQ_DATA_DIR", dir, 1);
    setenv("TARMAQ_TESTING", "1", 1);
    platform::Paths::SetDataDir(dir);
    const int rc = RUN_ALL_TESTS();
    std::error_code ec;
    // The error_code overload keeps failed cleanup from replacing the test result.
    std::filesystem::remove_all(dir, ec);
    return rc;
}
