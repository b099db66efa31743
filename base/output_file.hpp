#pragma once

#include <string>

namespace sncurve {

// Where an output named on the command line goes.
enum class OutputKind {
    kStandardOutput,  // "-"
    kDescriptor,      // a link to a descriptor of this process open for writing (/dev/stdout,
                      // /proc/self/fd/3): written to that descriptor, in order with the process's
                      // other writes to it
    kInPlace,         // anything else but a regular file or a new name at the end of its symbolic
                      // links (/dev/null, a pipe, a terminal, another process's open file):
                      // written through, never replaced or renamed
    kReplacedFile,    // a regular file or a new name at the end of its symbolic links: written
                      // beside it and renamed over it when whole, the links kept
};

// The kind of output `path` names.
OutputKind OutputKindOf(const std::string& path);

// Whether `path` (not "-") names an existing file that is not a regular one, such as a device.
bool IsSpecialFile(const std::string& path);

// Whether `path` can be written now; empty when it can, else the reason (from errno). Leaves
// nothing behind.
std::string CheckOutput(const std::string& path);

// Writes `text` whole to `path` as its kind says: a regular file or a new name through a
// temporary file renamed over it once complete, so that a failure leaves an earlier file of that
// name as it was. Empty when everything was written, else the reason.
std::string WriteOutput(const std::string& path, const std::string& text);

}  // namespace sncurve
