/*
 * Makes a uniquely named folder on construction and removes it on destruction. Files placed
 * through Write lie beneath that folder by relative name, so they go when the object does. The
 * constructor reports failure by throwing, whereas the destructor collects errors in a code it
 * ignores, because an exception leaving a destructor would end the test program.
 */
#include "tests/support/temp_dir.hpp"

#include <stdlib.h>

#include <cerrno>
#include <fstream>
#include <system_error>

namespace sncurve::testing {

namespace fs = std::filesystem;

TempDir::TempDir(std::string_view prefix) {
    std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "_XXXXXX")).string();
    // mkdtemp replaces the six X characters in place, so pattern then holds the real path.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw fs::filesystem_error("cannot make a temporary folder", pattern,
                                   std::error_code(errno, std::generic_category()));
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Each folder opens up before the iteration enters it; links are not followed.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (fs::recursive_directory_iterator it(path_, ignored), end; it != end;
         it.increment(ignored)) {
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }
    fs::remove_all(path_, ignored);
}

fs::path TempDir::Write(const fs::path& name, const std::string& content) const {
    const fs::path file = path_ / name;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
    return file;
}

}  // namespace sncurve::testing
