#pragma once

#include <string>
#include <vector>

namespace CLI {
class App;
}  // namespace CLI

namespace sncurve {

// The arguments after the program name, ready for the parser `cli` defines, or the usage fault
// that stops them.
struct PreparedArguments {
    std::vector<std::string> args;
    std::string fault;  // empty when there is none
};

// Makes every option's value plain before the parser sees it, so that no option is ever read as
// the value of another and a repeated option is named: "--unit=" becomes "--unit" and an empty
// value (which the parser would otherwise leave waiting for the next argument); an option that
// takes a value followed by an argument that is an option ("--unit --details", "-o -q") is a
// fault, as are an option of one value given twice and an empty name for an option whose value
// names a file (its type name starts with FILE). A value that starts with a dash is written
// "--unit=-x". After "--" every argument is data.
PreparedArguments PrepareArguments(const CLI::App& cli, std::vector<std::string> args);

}  // namespace sncurve
