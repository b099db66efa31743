#pragma once

// A fresh temporary folder owned by a test, alone or as the base of a fixture.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace sncurve::testing {

// A new, empty folder under the system's temporary folder, removed with everything in it when the
// object ends; folders the test made read-only are made writable again first.
class TempDir {
  public:
    // The folder's name starts with `prefix`. Throws std::filesystem::filesystem_error when the
    // folder cannot be made.
    explicit TempDir(std::string_view prefix = "sncurve");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const {
        return path_ / name;
    }

    // Writes `content` to the file `name` in the folder, making the folders between; returns the
    // file's path.
    std::filesystem::path Write(const std::filesystem::path& name,
                                const std::string& content) const;

  private:
    std::filesystem::path path_;
};

// A test with a fresh temporary folder of its own, `dir_`, removed after the test.
class TempDirTest : public ::testing::Test {
  protected:
    // The folder's name starts with `prefix`.
    explicit TempDirTest(std::string_view prefix) : temp_(prefix), dir_(temp_.Path()) {}

    // Writes a file in the folder; returns its path.
    std::filesystem::path Write(const std::filesystem::path& name,
                                const std::string& content) const {
        return temp_.Write(name, content);
    }

    TempDir temp_;
    const std::filesystem::path dir_;  // temp_'s folder
};

}  // namespace sncurve::testing
