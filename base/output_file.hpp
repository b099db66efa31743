#pragma once

#include <string>

namespace sncurve {

// Where an output named on the command line goes.
enum class OutputKind {
    kStandardOutput,  // "-"
    kInPlace,         // an existing file that is not a regular one (/dev/null, a pipe): written
                      // directly, as no temporary file can be renamed over it
    kReplacedFile,    // a regular file, written beside its target and renamed over it when whole
};

// The kind of output `path` names.
OutputKind OutputKindOf(const std::string& path);

// Whether `path` (not "-") names an existing file that is not a regular one, such as a device.
bool IsSpecialFile(const std::string& path);

// Whether `path` can be written now; empty when it can, else the reason (from errno). Leaves
// nothing behind.
std::string CheckOutput(const std::string& path);

// Writes `text` whole to `path`: standard output for "-", directly for a special file, else
// through a temporary file renamed over the target once complete, so that a failure leaves an
// earlier file of that name as it was. Empty when everything was written, else the reason.
std::string WriteOutput(const std::string& path, const std::string& text);

}  // namespace sncurve
