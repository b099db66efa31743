#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "model/data_table.hpp"

namespace sncurve::testing {

// A per-process temporary directory, removed when the test program ends.
inline const std::filesystem::path& TempDir() {
    struct Dir {
        std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("sncurve-report-test-" + std::to_string(::getpid()));
        Dir() { std::filesystem::create_directories(path); }
        ~Dir() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Dir dir;
    return dir.path;
}

// Writes `contents` to the file `name` in TempDir() and returns its path.
inline std::string WriteTempFile(const std::string& name, const std::string& contents) {
    const auto path = TempDir() / name;
    std::ofstream(path, std::ios::binary) << contents;
    return path.string();
}

// The folder of the shared real data sets, or empty when it is absent.
inline std::string SharedDataDir() {
    const char* root = std::getenv("SNCURVE_SOURCE_DIR");
    if (root == nullptr) return {};
    const auto dir = std::filesystem::path(root) / ".." / "shared" / "sn-data";
    return std::filesystem::is_directory(dir) ? dir.string() : std::string();
}

// Seven tests whose lives scatter over five decades: the free maximum of the
// likelihood has BETA below 0.5, so the bounded one sits on BETA's lower bound.
inline const DataTable kWideScatter = {
    {100, 1e3, 1}, {100, 3e5, 1}, {100, 1e8, 1}, {100, 2e7, 0},
    {200, 1e2, 1}, {200, 5e4, 1}, {200, 3e7, 1},
};

}  // namespace sncurve::testing
