#include "cli/option_values.hpp"

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "base/text_format.hpp"
#include "cli/option_value_text.hpp"

namespace sncurve {
namespace {

// A parser with options of each kind: one value, a repeatable value, short names and a flag.
struct Parser {
    Parser() {
        cli.add_option("DATA", data);
        cli.add_option("--unit", unit);
        cli.add_option("--life-unit", lifeUnit);
        cli.add_option("--title", title);
        cli.add_option("--model", model);
        cli.add_option("-o,--output", output)->type_name("FILE");
        cli.add_option("--fix", fixes)->allow_extra_args(false);
        cli.add_option("--json", json)->type_name("FILE");
        cli.add_option("--svg", json)->type_name("FILE.svg");
        cli.add_flag("-q,--quiet", quiet);
    }
    CLI::App cli{"test"};
    std::string data, unit = "unset", lifeUnit = "unset", title = "unset", model, output, json;
    std::vector<std::string> fixes;
    bool quiet = false;
};

// What the options hold after the prepared arguments are parsed: an empty value is a value,
// and a value never swallows the option after it.
TEST(PrepareArguments, EveryValueIsReadAsAValue) {
    struct Case {
        std::vector<std::string> args;
        std::string unit, lifeUnit, title, data;
    };
    const Case cases[] = {
        {{"--unit=", "--life-unit=kc", "d"}, "", "kc", "unset", "d"},
        {{"--unit", "", "--life-unit", "kc", "d"}, "", "kc", "unset", "d"},
        {{"--title=", "-q", "d"}, "unset", "unset", "", "d"},
        {{"--unit=-x", "--title=--details", "d"}, "-x", "unset", "--details", "d"},
        {{"--unit=a=b", "d"}, "a=b", "unset", "unset", "d"},
        {{"-o", "-", "--unit", "-1", "d"}, "-1", "unset", "unset", "d"},
        {{"--unit", "MPa", "--", "--title"}, "MPa", "unset", "unset", "--title"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        Parser p;
        const PreparedArguments prepared = PrepareArguments(p.cli, c.args);
        ASSERT_EQ(prepared.fault, "");
        std::vector<std::string> reversed(prepared.args.rbegin(), prepared.args.rend());
        ASSERT_NO_THROW(p.cli.parse(reversed));
        EXPECT_EQ(p.unit, c.unit);
        EXPECT_EQ(p.lifeUnit, c.lifeUnit);
        EXPECT_EQ(p.title, c.title);
        EXPECT_EQ(p.data, c.data);
    }
    // A repeatable option takes a value each time.
    Parser p;
    const PreparedArguments prepared =
        PrepareArguments(p.cli, {"--fix=a1=-8", "--fix", "b=2", "--fix=", "d"});
    std::vector<std::string> reversed(prepared.args.rbegin(), prepared.args.rend());
    ASSERT_NO_THROW(p.cli.parse(reversed));
    EXPECT_EQ(p.fixes, (std::vector<std::string>{"a1=-8", "b=2", ""}));
}

TEST(PrepareArguments, AnOptionWhereAValueShouldStandOrARepeatIsAFault) {
    struct Case {
        std::vector<std::string> args;
        std::string fault;
    };
    const Case cases[] = {
        {{"--unit", "--life-unit=kc", "d"},
         FormatText(text::kValueIsAnOption, "--unit", "--life-unit=kc", "--unit")},
        {{"d", "-o", "-q"}, FormatText(text::kValueIsAnOption, "-o", "-q", "-o")},
        {{"--title", "--", "d"}, FormatText(text::kValueIsAnOption, "--title", "--", "--title")},
        {{"--model", "weibull", "--model", "lognormal", "d"},
         FormatText(text::kOptionRepeated, "--model")},
        {{"-o", "a", "d", "--output=b"}, FormatText(text::kOptionRepeated, "-o")},
        {{"--unit=", "--unit=", "d"}, FormatText(text::kOptionRepeated, "--unit")},
        // An empty name for a file is no name: never the default, never nothing written.
        {{"d", "--json", ""}, FormatText(text::kEmptyFileName, "--json")},
        {{"d", "--svg="}, FormatText(text::kEmptyFileName, "--svg")},
        {{"-o", "", "d"}, FormatText(text::kEmptyFileName, "-o")},
        {{"d", "--output="}, FormatText(text::kEmptyFileName, "--output")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        Parser p;
        EXPECT_EQ(PrepareArguments(p.cli, c.args).fault, c.fault);
    }
}

}  // namespace
}  // namespace sncurve
