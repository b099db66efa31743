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
        if (equals != std::string::npos) {
            // "--name=value", the value empty or not, as two arguments the parser cannot misread.
            prepared.args.push_back(name);
            prepared.args.push_back(arg.substr(equals + 1));
            continue;
        }
        prepared.args.push_back(arg);
        if (i + 1 < args.size()) {
            const std::string& value = args[i + 1];
            if (LooksLikeOption(value)) {
                prepared.fault =
                    FormatText(text::kValueIsAnOption, name.c_str(), value.c_str(), name.c_str());
                return prepared;
            }
            prepared.args.push_back(value);
            ++i;
        }
    }
    return prepared;
}

}  // namespace sncurve
