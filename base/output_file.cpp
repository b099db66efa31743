/*
 * Sorts an output path into one of four kinds and writes text to it in the way that kind allows.
 * DestinationOf makes the choice for both CheckOutput and WriteOutput, so a check before a long
 * run judges the path by the same rules as the write after it. Each call follows the links afresh,
 * so an earlier check binds nothing if the path changes in between. Failures travel back as text,
 * an empty string meaning success.
 */
#include "base/output_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "base/link_target.hpp"
#include "base/replacing_file.hpp"

namespace sncurve {
namespace {

// The reason errno gives, or a plain one where the failing call left none.
std::string Reason(int error) {
    return error != 0 ? std::strerror(error) : "the write did not complete";
}

std::string WriteStream(std::FILE* stream, const std::string& text) {
    errno = 0;
    // The flush brings out errors that buffering would hide, such as a full disk, while the caller
    // can still report them.
    if (std::fwrite(text.data(), 1, text.size(), stream) != text.size() ||
        std::fflush(stream) != 0 || std::ferror(stream) != 0) {
        return Reason(errno);
    }
    return {};
}

// Writes to an open descriptor; standard output and error through their streams, so that the
// text keeps its place among what the program prints there.
std::string WriteDescriptor(int descriptor, const std::string& text) {
    if (descriptor == STDOUT_FILENO) return WriteStream(stdout, text);
    if (descriptor == STDERR_FILENO) return WriteStream(stderr, text);
    for (std::size_t done = 0; done < text.size();) {
        errno = 0;
        // A write may take only part of the text: if 4 of 10 bytes go, the next call offers the
        // remaining 6. A return of 0 ends the loop instead of spinning.
        const ssize_t n = ::write(descriptor, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Reason(errno);
        done += static_cast<std::size_t>(n);
    }
    return {};
}

// What OutputKindOf finds, with the name or descriptor it is written through.
struct Destination {
    OutputKind kind = OutputKind::kInPlace;
    int descriptor = -1;  // kDescriptor
};

Destination DestinationOf(const std::string& path) {
    if (path == "-") return {OutputKind::kStandardOutput};
    const LinkEnd end = FollowLinks(path);
    if (end.descriptor >= 0) return {OutputKind::kDescriptor, end.descriptor};
    // A missing name and a folder both fail IsSpecialFile, so they come out as kReplacedFile;
    // CheckOutput tells the folder apart later.
    if (end.name && !IsSpecialFile(*end.name)) return {OutputKind::kReplacedFile};
    return {OutputKind::kInPlace};
}

}  // namespace

bool IsSpecialFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

OutputKind OutputKindOf(const std::string& path) {
    return DestinationOf(path).kind;
}

std::string CheckOutput(const std::string& path) {
    switch (OutputKindOf(path)) {
        case OutputKind::kStandardOutput:
        case OutputKind::kDescriptor:
            return {};
        case OutputKind::kInPlace:
            // Asks for permission without opening, since opening a pipe could wait for its reader.
            return ::access(path.c_str(), W_OK) == 0 ? std::string() : Reason(errno);
        case OutputKind::kReplacedFile:
            break;
    }
    errno = 0;
    if (ReplacingFile::CanOpen(path)) return {};
    // Saved first because the stat below may overwrite errno.
    const int error = errno;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return "it is a folder";
    return Reason(error);
}

std::string WriteOutput(const std::string& path, const std::string& text) {
    const Destination destination = DestinationOf(path);
    switch (destination.kind) {
        case OutputKind::kStandardOutput:
            return WriteStream(stdout, text);
        case OutputKind::kDescriptor:
            return WriteDescriptor(destination.descriptor, text);
        case OutputKind::kInPlace: {
            errno = 0;
            std::FILE* stream = std::fopen(path.c_str(), "w");
            if (stream == nullptr) return Reason(errno);
            std::string reason = WriteStream(stream, text);
            // The stream is closed after a failed write too, but the earlier reason is kept.
            if (std::fclose(stream) != 0 && reason.empty()) reason = Reason(errno);
            return reason;
        }
        case OutputKind::kReplacedFile:
            break;
    }
    errno = 0;
    std::optional<ReplacingFile> file = ReplacingFile::Open(path);
    if (!file) return Reason(errno);
    std::string reason = WriteStream(file->Stream(), text);
    // Returning here destroys the uncommitted file, which removes the temporary and leaves the
    // target alone.
    if (!reason.empty()) return reason;
    errno = 0;
    if (!file->Commit()) return Reason(errno);
    return {};
}

}  // namespace sncurve
