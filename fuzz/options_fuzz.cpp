// Feeds arbitrary argument lists (the input's bytes split at zero bytes) to the parsers of both
// programs. Besides crashes, sanitizer reports, leaks and slow inputs, it stops on a broken
// promise: a run whose title, unit, output or data name is an argument that stood alone as an
// option ("--unit --details" must not make "--details" the unit), a usage error without the
// program's name, or "--name=value" that parses differently from "--name value".
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "cli/argument_mode.hpp"
#include "cli/command_line.hpp"
#include "cli/report_options.hpp"

namespace {

using sncurve::CommandLine;

void Require(bool promise, const char* what) {
    if (promise) return;
    std::fprintf(stderr, "options_fuzz: %s\n", what);
    std::abort();
}

// The options of either program that take a value.
const std::set<std::string> kValueOptions = {"--iterations",
                                             "--output",
                                             "--json",
                                             "--svg",
                                             "--probability-plot",
                                             "--title",
                                             "--unit",
                                             "--life-unit",
                                             "--format",
                                             "--columns",
                                             "--delimiter",
                                             "--probabilities",
                                             "--design",
                                             "--at-life",
                                             "--bootstrap",
                                             "--seed",
                                             "--threads",
                                             "--model",
                                             "--fix",
                                             "-n",
                                             "-o",
                                             "-p"};

// Whether the argument names an option of either program, with its value joined or not.
bool NamesAnOption(const std::string& arg) {
    static const std::set<std::string> kFlags = {"--details", "--no-result-file", "--decimal-comma",
                                                 "-q",        "--quiet",          "-h",
                                                 "--help",    "--version"};
    const std::string name = arg.substr(0, arg.find('='));
    return kFlags.contains(name) || kValueOptions.contains(name);
}

// Every text of a run's request that comes from one argument's value.
std::vector<std::string> Values(const sncurve::RunRequest& r) {
    return {r.dataPath, r.resultPath,          r.jsonPath,     r.svgPath,
            r.title,    r.probabilityPlotPath, r.units.stress, r.units.life};
}

void CheckOutcome(const CommandLine& line, const std::vector<std::string>& args,
                  const char* program) {
    if (line.action == CommandLine::Action::kUsageError) {
        Require(line.text.starts_with(std::string(program) + ": "),
                "a usage error must name the program");
        return;
    }
    if (line.action != CommandLine::Action::kRun) return;
    // A value that names an option can only come from "--name=value" or after "--".
    std::set<std::string> standing;
    std::set<std::string> given;
    bool afterSeparator = false;
    for (const std::string& arg : args) {
        if (afterSeparator) {
            given.insert(arg);
        } else if (arg == "--") {
            afterSeparator = true;
        } else if (const std::size_t equals = arg.find('=');
                   arg.starts_with("--") && equals != std::string::npos) {
            given.insert(arg.substr(equals + 1));
        } else if (NamesAnOption(arg)) {
            standing.insert(arg);
        }
    }
    for (const std::string& value : Values(line.request)) {
        Require(!standing.contains(value) || given.contains(value),
                "an option standing alone must never be read as a value");
    }
}

// The same list with each "--name=value" of an option that takes a value, the value neither
// empty nor one that could pass for an option, written as "--name" "value".
std::vector<std::string> Separated(const std::vector<std::string>& args) {
    std::vector<std::string> separated;
    for (const std::string& arg : args) {
        const std::size_t equals = arg.find('=');
        if (equals == std::string::npos || !arg.starts_with("--") ||
            !kValueOptions.contains(arg.substr(0, equals)) || equals + 1 == arg.size() ||
            arg[equals + 1] == '-') {
            separated.push_back(arg);
            continue;
        }
        separated.push_back(arg.substr(0, equals));
        separated.push_back(arg.substr(equals + 1));
    }
    return separated;
}

// The same outcome; a usage error's text may quote the arguments as they were written.
bool SameOutcome(const CommandLine& a, const CommandLine& b) {
    return a.action == b.action &&
           (a.action != CommandLine::Action::kRun || Values(a.request) == Values(b.request));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.emplace_back();
        } else {
            args.back().push_back(static_cast<char>(data[i]));
        }
    }
    if (args.size() > 64) return 0;
    const CommandLine run = sncurve::ParseArgumentMode(args);
    CheckOutcome(run, args, "sncurve");
    const CommandLine report = sncurve::ParseReportOptions(args);
    CheckOutcome(report, args, "sncurve-report");
    // Only lists without "--": after it, splitting would turn data into options.
    bool separator = false;
    for (const std::string& arg : args) separator = separator || arg == "--";
    if (!separator) {
        const std::vector<std::string> separated = Separated(args);
        Require(SameOutcome(run, sncurve::ParseArgumentMode(separated)),
                "--name=value must read as --name value");
        Require(SameOutcome(report, sncurve::ParseReportOptions(separated)),
                "--name=value must read as --name value");
    }
    return 0;
}
