#include "base/replacing_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <utility>

#include "base/ending_signals.hpp"
#include "base/link_target.hpp"

namespace sncurve {
namespace {

// Mode of a new file as a plain create would give it: 0666 less the umask.
mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

// Whether the target can be written: an existing file must open for writing
// (its contents stay), a missing one must be creatable (the probe is removed
// again). The mode the finished file gets goes to `mode`.
bool ProbeTarget(const std::string& target, mode_t& mode) {
    const int created = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (created >= 0) {
        ::close(created);
        ::unlink(target.c_str());
        mode = NewFileMode();
        return true;
    }
    if (errno != EEXIST) return false;
    // Non-blocking, so that a FIFO in the way fails instead of waiting for a reader.
    const int existing = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (existing < 0) return false;
    struct stat info {};
    const bool regular = ::fstat(existing, &info) == 0 && S_ISREG(info.st_mode);
    ::close(existing);
    mode = static_cast<mode_t>(info.st_mode & 07777);
    return regular;
}

// The directory part of a path, with its trailing slash; empty for a bare name.
std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

// The temporary file while it exists, with the guard that removes it when a signal ends the
// process. On the heap, so that the name the guard's cleanup reads stays where it is when the
// ReplacingFile moves.
struct ReplacingFile::Pending {
    explicit Pending(std::string name) : temporary(std::move(name)) {}

    // The guard's cleanup; `context` is the Pending.
    static void Remove(const void* context) {
        ::unlink(static_cast<const Pending*>(context)->temporary.c_str());
    }

    const std::string temporary;
    const EndingSignalGuard guard{Remove, this};
};

ReplacingFile::ReplacingFile(std::string target, std::unique_ptr<Pending> pending,
                             std::FILE* stream)
    : target_(std::move(target)), pending_(std::move(pending)), stream_(stream) {}

ReplacingFile::ReplacingFile(ReplacingFile&&) noexcept = default;

std::optional<ReplacingFile> ReplacingFile::Open(const std::string& name) {
    // The file the name's links lead to is replaced, in its own folder, and the links stay.
    const std::optional<std::string> resolved = FollowLinks(name).name;
    if (!resolved) {
        errno = EINVAL;
        return std::nullopt;
    }
    const std::string& target = *resolved;
    mode_t mode = 0;
    if (!ProbeTarget(target, mode)) return std::nullopt;
    // A short fixed name, so that the temporary fits wherever the target does.
    std::string temporary = DirectoryOf(target) + ".sncurve-XXXXXX";
    std::unique_ptr<Pending> pending;
    int fd = -1;
    {
        // The file and its guard come into being together: no signal ends the process between.
        const EndingSignalsBlocked blocked;
        fd = ::mkostemp(temporary.data(), O_CLOEXEC);
        if (fd < 0) return std::nullopt;
        pending = std::make_unique<Pending>(std::move(temporary));
    }
    std::FILE* stream = nullptr;
    if (::fchmod(fd, mode) != 0 || (stream = ::fdopen(fd, "w")) == nullptr) {
        ::close(fd);
        ::unlink(pending->temporary.c_str());
        return std::nullopt;
    }
    return ReplacingFile(target, std::move(pending), stream);
}

ReplacingFile::~ReplacingFile() {
    stream_.reset();
    if (pending_) ::unlink(pending_->temporary.c_str());
}

bool ReplacingFile::Commit() {
    std::FILE* stream = stream_.release();
    if (stream == nullptr || !pending_) return false;
    bool ok = std::fflush(stream) == 0 && std::ferror(stream) == 0;
    ok = ::fsync(::fileno(stream)) == 0 && ok;
    ok = std::fclose(stream) == 0 && ok;
    if (!ok || ::rename(pending_->temporary.c_str(), target_.c_str()) != 0) return false;
    pending_.reset();
    return true;
}

}  // namespace sncurve
