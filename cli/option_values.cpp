#include "cli/option_values.hpp"

#include <CLI/CLI.hpp>
#include <cstddef>
#include <map>
#include <utility>

#include "base/text_format.hpp"
#include "cli/option_value_text.hpp"

namespace sncurve {
namespace {

// Whether the parser would read `arg` as an option rather than a value: "--", "--name..." or a
// dash and a letter ("-o", "-qn"); "-", "-1" and "-.5" are values.
bool LooksLikeOption(const std::string& arg) {
    if (arg.size() < 2 || arg[0] != '-') return false;
    if (arg[1] == '-') return true;
    const char c = arg[1];
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The option `name` names in `cli` when it takes a value; nullptr for flags and unknown names.
const CLI::Option* ValueOption(const CLI::App& cli, const std::string& name) {
    const CLI::Option* option = cli.get_option_no_throw(name);
    return option != nullptr && option->get_expected_max() > 0 ? option : nullptr;
}

// Whether the option takes one value in all, so that a second is a mistake.
bool TakesOneValue(const CLI::Option& option) {
    return option.get_expected_max() == 1 &&
           option.get_multi_option_policy() == CLI::MultiOptionPolicy::Throw;
}

// Whether the option's value names a file (its type FILE, FILE.svg), which an empty name cannot.
bool NamesAFile(const CLI::Option& option) {
    return option.get_type_name().starts_with("FILE");
}

}  // namespace

PreparedArguments PrepareArguments(const CLI::App& cli, std::vector<std::string> args) {
    PreparedArguments prepared;
    std::map<const CLI::Option*, std::pair<std::string, int>> given;  // as first named, times
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string arg = args[i];
        if (arg == "--") {
            prepared.args.insert(prepared.args.end(), args.begin() + static_cast<long>(i),
                                 args.end());
            break;
        }
        const bool longName = arg.size() > 2 && arg.starts_with("--");
        const std::size_t equals = longName ? arg.find('=') : std::string::npos;
        const std::string name = arg.substr(0, equals);
        const CLI::Option* option = LooksLikeOption(arg) ? ValueOption(cli, name) : nullptr;
        if (option == nullptr) {
            prepared.args.push_back(arg);
            continue;
        }
        auto& [firstName, times] = given[option];
        if (++times == 1) firstName = name;
        if (times == 2 && TakesOneValue(*option)) {
            prepared.fault = FormatText(text::kOptionRepeated, firstName.c_str());
            return prepared;
        }
        // "--name=value", the value empty or not, goes on as two arguments the parser cannot
        // misread; "--name value" as it is, unless the value is an option.
        const bool joined = equals != std::string::npos;
        if (!joined && i + 1 < args.size() && LooksLikeOption(args[i + 1])) {
            prepared.fault =
                FormatText(text::kValueIsAnOption, name.c_str(), args[i + 1].c_str(), name.c_str());
            return prepared;
        }
        if (!joined && i + 1 >= args.size()) {
            prepared.args.push_back(arg);  // the parser says that the value is missing
            continue;
        }
        const std::string value = joined ? arg.substr(equals + 1) : args[++i];
        if (value.empty() && NamesAFile(*option)) {
            prepared.fault = FormatText(text::kEmptyFileName, name.c_str());
            return prepared;
        }
        prepared.args.push_back(name);
        prepared.args.push_back(value);
    }
    return prepared;
}

}  // namespace sncurve
