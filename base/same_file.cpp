#include "base/same_file.hpp"

#include <sys/stat.h>

#include <optional>

#include "base/link_target.hpp"

namespace sncurve {
namespace {

// What a path names: a file's device and inode, or for a file not there yet its folder's device
// and inode with the file's name.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    std::string name;  // empty for a file that exists

    bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> IdentifyFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) return FileIdentity{info.st_dev, info.st_ino, {}};
    // A link to a file not there yet names the file it will create.
    const std::string target = FollowLinks(path).name.value_or(path);
    const std::size_t slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (name.empty() || ::stat(folder.c_str(), &info) != 0) return std::nullopt;
    return FileIdentity{info.st_dev, info.st_ino, name};
}

}  // namespace

bool IsSameFile(const std::string& a, const std::string& b) {
    const std::optional<FileIdentity> first = IdentifyFile(a);
    const std::optional<FileIdentity> second = IdentifyFile(b);
    return first && second && *first == *second;
}

}  // namespace sncurve
