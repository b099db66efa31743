#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "formats/data_loader.hpp"
#include "model/censored_sample.hpp"
#include "tests/support/report_fixtures.hpp"

namespace sncurve::testing {

// The tests of a data file; a test failure and an empty sample when it cannot be loaded.
inline CensoredSample LoadSample(const std::string& path) {
    const LoadResult loaded = LoadTestData(path);
    if (!loaded) {
        ADD_FAILURE() << "cannot load " << path;
        return {};
    }
    return ToCensoredSample(*loaded);
}

// examples/synthetic.txt, which the project ships: 30 tests, three run-outs.
inline CensoredSample ExampleSample() {
    const char* root = std::getenv("SNCURVE_SOURCE_DIR");
    return LoadSample(std::string(root ? root : ".") + "/examples/synthetic.txt");
}

// A data set of the shared folder by file name; nullopt when the folder is absent.
inline std::optional<CensoredSample> SharedSample(const std::string& name) {
    const std::string dir = SharedDataDir();
    if (dir.empty()) return std::nullopt;
    return LoadSample(dir + "/" + name);
}

// What a test says when it skips for want of the shared data.
inline constexpr const char* kNoSharedData =
    "skipped: the shared data sets (../shared/sn-data beside the source folder) are absent";

}  // namespace sncurve::testing
