#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "model/data_table.hpp"

namespace sncurve::testing {

// The folder of the shared real data sets, shared/sn-data in the nearest
// folder above the source folder that holds one (a worktree sits deeper than
// the main checkout), or empty when there is none.
inline std::string SharedDataDir() {
    const char* root = std::getenv("SNCURVE_SOURCE_DIR");
    if (root == nullptr) return {};
    std::error_code ignored;
    auto folder = std::filesystem::weakly_canonical(root, ignored);
    while (folder.has_parent_path() && folder.parent_path() != folder) {
        folder = folder.parent_path();
        const auto dir = folder / "shared" / "sn-data";
        if (std::filesystem::is_directory(dir, ignored)) return dir.string();
    }
    return {};
}

// Seven tests whose lives scatter over five decades: the free maximum of the
// likelihood has BETA below 0.5, so the bounded one sits on BETA's lower bound.
inline const DataTable kWideScatter = {
    {100, 1e3, 1}, {100, 3e5, 1}, {100, 1e8, 1}, {100, 2e7, 0},
    {200, 1e2, 1}, {200, 5e4, 1}, {200, 3e7, 1},
};

}  // namespace sncurve::testing
