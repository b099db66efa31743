#include "estimation/replacing_file.hpp"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <utility>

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

// The temporary file that exists at the moment, removed by RemoveAndRaise when a signal ends the
// process before the file is renamed or removed. The program has one at a time. A fixed buffer,
// since the handler may not allocate.
std::array<char, PATH_MAX> gPendingTemporary{};
volatile sig_atomic_t gHasPending = 0;

constexpr std::array<int, 4> kEndingSignals = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};
std::array<struct sigaction, kEndingSignals.size()> gPreviousActions{};

extern "C" void RemoveAndRaise(int signalNumber) {
    if (gHasPending != 0) ::unlink(gPendingTemporary.data());
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        if (kEndingSignals[i] == signalNumber)
            ::sigaction(signalNumber, &gPreviousActions[i], nullptr);
    }
    ::raise(signalNumber);
}

sigset_t EndingSignalSet() {
    sigset_t set;
    ::sigemptyset(&set);
    for (const int signalNumber : kEndingSignals) ::sigaddset(&set, signalNumber);
    return set;
}

// Creates the temporary file from `pattern` (mkostemp) with the ending signals blocked, and
// registers it for removal by them; a signal that arrives meanwhile is handled once the file is
// registered. -1 when it cannot be created.
int CreateRegisteredTemporary(std::string& pattern) {
    if (pattern.size() >= gPendingTemporary.size()) return -1;
    const sigset_t ending = EndingSignalSet();
    sigset_t previousMask;
    ::sigprocmask(SIG_BLOCK, &ending, &previousMask);
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0) {
        std::memcpy(gPendingTemporary.data(), pattern.c_str(), pattern.size() + 1);
        gHasPending = 1;
        struct sigaction remove {};
        remove.sa_handler = RemoveAndRaise;
        ::sigemptyset(&remove.sa_mask);
        for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
            ::sigaction(kEndingSignals[i], &remove, &gPreviousActions[i]);
            // A signal the program was started to ignore stays ignored.
            if (gPreviousActions[i].sa_handler == SIG_IGN) {
                ::sigaction(kEndingSignals[i], &gPreviousActions[i], nullptr);
            }
        }
    }
    ::sigprocmask(SIG_SETMASK, &previousMask, nullptr);
    return fd;
}

// Called once the temporary file is renamed or removed: the signals act as before.
void UnregisterTemporary() {
    gHasPending = 0;
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        ::sigaction(kEndingSignals[i], &gPreviousActions[i], nullptr);
    }
}

// The directory part of a path, with its trailing slash; empty for a bare name.
std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

ReplacingFile::ReplacingFile(std::string target, std::string temporary, std::FILE* stream)
    : target_(std::move(target)), temporary_(std::move(temporary)), stream_(stream) {}

// The moved-from file forgets the temporary, so only one of the two removes it.
ReplacingFile::ReplacingFile(ReplacingFile&& other) noexcept
    : target_(std::move(other.target_)),
      temporary_(std::exchange(other.temporary_, std::string())),
      stream_(std::move(other.stream_)) {}

std::optional<ReplacingFile> ReplacingFile::Open(const std::string& target) {
    mode_t mode = 0;
    if (!ProbeTarget(target, mode)) return std::nullopt;
    // A short fixed name, so that the temporary fits wherever the target does.
    std::string temporary = DirectoryOf(target) + ".sncurve-XXXXXX";
    const int fd = CreateRegisteredTemporary(temporary);
    if (fd < 0) return std::nullopt;
    std::FILE* stream = nullptr;
    if (::fchmod(fd, mode) != 0 || (stream = ::fdopen(fd, "w")) == nullptr) {
        ::close(fd);
        ::unlink(temporary.c_str());
        UnregisterTemporary();
        return std::nullopt;
    }
    return ReplacingFile(target, std::move(temporary), stream);
}

ReplacingFile::~ReplacingFile() {
    stream_.reset();
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        UnregisterTemporary();
    }
}

bool ReplacingFile::Commit() {
    std::FILE* stream = stream_.release();
    if (stream == nullptr) return false;
    bool ok = std::fflush(stream) == 0 && std::ferror(stream) == 0;
    ok = ::fsync(::fileno(stream)) == 0 && ok;
    ok = std::fclose(stream) == 0 && ok;
    if (!ok || ::rename(temporary_.c_str(), target_.c_str()) != 0) return false;
    temporary_.clear();
    UnregisterTemporary();
    return true;
}

}  // namespace sncurve
