/*
 * Parses a command line made of shared options and one program's own into a CommandLine. The order
 * is fixed: all options are declared, the arguments are prepared and parsed, ApplyRunArguments
 * carries the shared values into the request, and only then does the program's finish see it. A
 * fault at any of these stages ends in UsageError.
 */
#include "cli/command_line.hpp"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "base/printable_text.hpp"
#include "base/text_format.hpp"
#include "cli/option_values.hpp"
#include "cli/run_option_text.hpp"
#include "cli/run_options.hpp"

namespace sncurve {
namespace {

// The message names values from the command line: bytes a terminal should not receive show as
// \xHH.
CommandLine UsageError(const ProgramCommandLine& program, const std::string& message) {
    // Starts from a fresh CommandLine, so a half-filled request is not handed on with the error.
    CommandLine line;
    line.action = CommandLine::Action::kUsageError;
    line.text = FormatText(text::kUsageError, program.name, PrintableText(message).c_str()) +
                program.usage + FormatText(text::kSeeHelp, program.name);
    return line;
}

}  // namespace

CommandLine ParseProgramCommandLine(const std::vector<std::string>& args,
                                    const ProgramCommandLine& program) {
    CommandLine line;
    RunRequest& request = line.request;
    request.program = program.name;
    request.arguments = args;
    RunArguments typed;

    CLI::App cli(program.description, program.name);
    cli.footer(program.footer);
    cli.set_help_flag("-h,--help", text::kHelpHelp);
    cli.set_version_flag("--version", std::string(program.name) + " " SNCURVE_VERSION,
                         text::kVersionHelp);
    cli.add_option("DATA", request.dataPath, text::kDataHelp)->required()->type_name("FILE");
    program.addOwn(cli, request);
    AddRunOptions(cli, request, typed, program.threadsHelp);

    const PreparedArguments prepared = PrepareArguments(cli, args);
    if (!prepared.fault.empty()) return UsageError(program, prepared.fault);
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(prepared.args.rbegin(), prepared.args.rend());
    // CLI11 reports help and version as exceptions derived from ParseError, so their handlers must
    // stand before the general one, or both would end as usage errors.
    try {
        cli.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        line.action = CommandLine::Action::kPrint;
        line.text = cli.help();
        return line;
    } catch (const CLI::CallForVersion& version) {
        line.action = CommandLine::Action::kPrint;
        line.text = std::string(version.what()) + "\n";
        return line;
    } catch (const CLI::ParseError& error) {
        return UsageError(program, error.what());
    }

    if (const std::string fault = ApplyRunArguments(typed, request); !fault.empty()) {
        return UsageError(program, fault);
    }
    if (const std::string fault = program.finish(request); !fault.empty()) {
        return UsageError(program, fault);
    }
    // Written only after every check has passed, so a usage error is not mixed with a note about
    // threads.
    std::fputs(ThreadsNote(typed.design, program.name).c_str(), stderr);
    line.action = CommandLine::Action::kRun;
    return line;
}

}  // namespace sncurve
