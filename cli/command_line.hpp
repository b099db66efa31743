#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cli/run_request.hpp"

namespace CLI {
class App;
}  // namespace CLI

namespace sncurve {

// The outcome of parsing a program's arguments.
struct CommandLine {
    enum class Action {
        kRun,         // run `request`
        kPrint,       // print `text` (the help or the version) on standard output and end with 0
        kUsageError,  // print `text` (the fault and the usage) on standard error and end with 2
    };
    Action action = Action::kUsageError;
    std::string text;
    RunRequest request;
};

// What one program's command line adds to the options both programs take.
struct ProgramCommandLine {
    const char* name;         // the program's name, in its messages and its version
    const char* description;  // the help's first paragraph
    const char* footer;       // the help's last paragraphs
    const char* usage;        // the usage line after a usage error
    const char* threadsHelp;  // what --threads runs besides the bootstrap
    // Adds the program's own options after DATA, before the shared ones, filling `request` or
    // what the caller keeps for `finish`.
    std::function<void(CLI::App& cli, RunRequest& request)> addOwn;
    // Completes `request` from the program's own options once the shared ones are applied;
    // empty, or the usage error.
    std::function<std::string(RunRequest& request)> finish;
};

// Parses the arguments after the program name: DATA, the program's own options and those both
// programs take. A --threads beyond MaxThreads() is lowered to it, with a note on standard error.
CommandLine ParseProgramCommandLine(const std::vector<std::string>& args,
                                    const ProgramCommandLine& program);

}  // namespace sncurve
