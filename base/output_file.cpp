#include "base/output_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "base/replacing_file.hpp"

namespace sncurve {
namespace {

// The reason errno gives, or a plain one where the failing call left none.
std::string Reason(int error) {
    return error != 0 ? std::strerror(error) : "the write did not complete";
}

std::string WriteStream(std::FILE* stream, const std::string& text) {
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stream) != text.size() ||
        std::fflush(stream) != 0 || std::ferror(stream) != 0) {
        return Reason(errno);
    }
    return {};
}

}  // namespace

bool IsSpecialFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

OutputKind OutputKindOf(const std::string& path) {
    if (path == "-") return OutputKind::kStandardOutput;
    return IsSpecialFile(path) ? OutputKind::kInPlace : OutputKind::kReplacedFile;
}

std::string CheckOutput(const std::string& path) {
    switch (OutputKindOf(path)) {
        case OutputKind::kStandardOutput:
            return {};
        case OutputKind::kInPlace:
            return ::access(path.c_str(), W_OK) == 0 ? std::string() : Reason(errno);
        case OutputKind::kReplacedFile:
            break;
    }
    errno = 0;
    if (ReplacingFile::CanOpen(path)) return {};
    const int error = errno;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return "it is a folder";
    return Reason(error);
}

std::string WriteOutput(const std::string& path, const std::string& text) {
    switch (OutputKindOf(path)) {
        case OutputKind::kStandardOutput:
            return WriteStream(stdout, text);
        case OutputKind::kInPlace: {
            errno = 0;
            std::FILE* stream = std::fopen(path.c_str(), "w");
            if (stream == nullptr) return Reason(errno);
            std::string reason = WriteStream(stream, text);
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
    if (!reason.empty()) return reason;
    errno = 0;
    if (!file->Commit()) return Reason(errno);
    return {};
}

}  // namespace sncurve
