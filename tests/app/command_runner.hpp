#pragma once

// Runs a built program with arguments, as a script would: in a folder, standard input empty,
// standard output and standard error captured apart.
#include <filesystem>
#include <string>
#include <vector>

namespace sncurve::testing {

struct CommandRun {
    int exitStatus = -1;  // -1 when it did not exit (a signal, or stopped at the time limit)
    std::string out;      // standard output
    std::string err;      // standard error
};

// Where a run's standard error goes: a pipe, or a pseudo-terminal of its own (raw, so its bytes
// arrive as written).
enum class ErrorsTo { kPipe, kTerminal };

// Runs `program` with `args` in `dir`; a run longer than `limitSeconds` is stopped.
CommandRun RunCommand(const std::filesystem::path& dir, const std::string& program,
                      const std::vector<std::string>& args, int limitSeconds = 120,
                      ErrorsTo errorsTo = ErrorsTo::kPipe);

}  // namespace sncurve::testing
