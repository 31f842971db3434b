/*
 * Makes a uniquely named folder on construction and deletes it with its contents on destruction;
 * if creation fails the path stays empty, which callers test through the bool conversion.
 */
#pragma once
// A temporary folder of the benchmark's own, removed on every way out.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

struct BenchTempDir {
    std::filesystem::path dir;

    BenchTempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarmaq-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir = pattern;
    }
    ~BenchTempDir() {
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    // A copy would delete the same folder while the first owner still uses it.
    BenchTempDir(const BenchTempDir&) = delete;
    BenchTempDir& operator=(const BenchTempDir&) = delete;
    explicit operator bool() const { return !dir.empty(); }
};
