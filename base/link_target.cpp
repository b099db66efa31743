#include "base/link_target.hpp"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/types.h>
#include <unistd.h>

#include <charconv>
#include <climits>
#include <cstddef>

namespace sncurve {
namespace {

// As many links as the system follows in one path before it gives up with ELOOP.
constexpr int kMaxLinks = 40;

// The folder part of a path, with its trailing slash; empty for a bare name.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Whether a folder lies on the process file system, whose links are handles to open files.
bool OnProcessFileSystem(const std::string& folder) {
    struct statfs info {};
    const std::string name = folder.empty() ? "." : folder;
    return ::statfs(name.c_str(), &info) == 0 && info.f_type == PROC_SUPER_MAGIC;
}

bool SameFolder(const std::string& a, const char* b) {
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b, &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// The descriptor of this process open for writing that the process-file-system link `link`
// stands for; -1 when it stands for none.
int OwnWritableDescriptor(const std::string& link) {
    if (!SameFolder(FolderOf(link), "/proc/self/fd")) return -1;
    const std::string number = link.substr(link.find_last_of('/') + 1);
    int descriptor = -1;
    const auto [end, error] =
        std::from_chars(number.data(), number.data() + number.size(), descriptor);
    if (error != std::errc() || end != number.data() + number.size()) return -1;
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) return -1;
    return descriptor;
}

// The text of a symbolic link; empty when it cannot be read whole.
std::string LinkText(const std::string& link) {
    std::string text(PATH_MAX, '\0');
    const ssize_t length = ::readlink(link.c_str(), text.data(), text.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= text.size()) return {};
    text.resize(static_cast<std::size_t>(length));
    return text;
}

}  // namespace

LinkEnd FollowLinks(const std::string& path) {
    std::string current = path;
    for (int followed = 0; followed <= kMaxLinks; ++followed) {
        struct stat info {};
        // A missing name, or one that cannot be looked at, is where the chain ends; writing there
        // creates the file or fails with the system's reason.
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return {current};
        const std::string folder = FolderOf(current);
        if (OnProcessFileSystem(folder)) return {std::nullopt, OwnWritableDescriptor(current)};
        const std::string target = LinkText(current);
        if (target.empty()) return {};
        current = target.front() == '/' ? target : folder + target;
    }
    return {};
}

}  // namespace sncurve
