/*
 * Follows the options of the design analysis from the typed text to the values the analysis
 * receives. Small parsers read single values; AddDesignOptions registers the options with CLI11,
 * which fills a DesignArguments. DesignArgumentsFault then looks for faults that show only when
 * several options are seen together, and ToDesignOptions turns the arguments and the caller's
 * probabilities into DesignOptions. Several tests send the same arguments through
 * ParseArgumentMode and ParseReportOptions, so that both programs accept and refuse alike.
 */
#include "cli/design_arguments.hpp"

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "cli/argument_mode.hpp"
#include "cli/report_options.hpp"
#include "model/model_catalogue.hpp"
#include "model/weibull_line.hpp"

namespace sncurve {
namespace {

TEST(ParseDesignPair, TakesTwoFractionsAndNothingElse) {
    // Blanks around either number are skipped.
    const std::optional<std::pair<double, double>> ok = ParseDesignPair(" 0.1 , 0.95 ");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->first, 0.1);
    EXPECT_EQ(ok->second, 0.95);
    // The ends of the range are excluded: 0 is refused as the first number and 1 as the second.
    // The other entries have missing, surplus or wrongly separated parts, or a confidence below
    // one half.
    for (const char* bad : {"", "0.1", "0.1,", ",0.95", "0,0.95", "0.1,1", "1.5,0.9", "0.1,0.9,0.5",
                            "0.1;0.95", "nan,0.9", "0.1,0.9x", "0.1,0.2", "0.1,0.4999"}) {
        EXPECT_FALSE(ParseDesignPair(bad)) << bad;
    }
    // One half is the least confidence: below it a lower bound would lie above the estimate.
    EXPECT_TRUE(ParseDesignPair("0.1,0.5"));
}

TEST(ParseLife, TakesAPositiveFiniteCount) {
    EXPECT_EQ(ParseLife("2e6"), 2e6);
    EXPECT_EQ(ParseLife(" 10000000 "), 1e7);
    // 1e400 is well-formed decimal text, but its value overflows to infinity, so it fails the
    // demand for a finite life.
    for (const char* bad : {"", "0", "-1e6", "inf", "nan", "1e400", "2e6 cycles", "0x1p20"}) {
        EXPECT_FALSE(ParseLife(bad)) << bad;
    }
}

TEST(ParseDecimalCountAndSeed, ReadDecimalDigitsOnly) {
    // A leading zero does not switch to octal: 010 is ten, not eight. The lower limit itself is
    // allowed, as the next check shows.
    EXPECT_EQ(ParseDecimalCount("010", 0, 100), 10);
    EXPECT_EQ(ParseDecimalCount("0", 0, 100), 0);
    // Unlike ParseLife, this parser takes no blanks. The last entry does not fit a 32-bit int and
    // has to be refused, not wrapped into the range.
    for (const char* bad : {"", "-1", "+5", "0x10", "101", "1e3", " 5", "99999999999"}) {
        EXPECT_FALSE(ParseDecimalCount(bad, 0, 100)) << bad;
    }
    // This is 2^64 - 1, the largest 64-bit seed; the next number is refused instead of wrapping to
    // 0.
    EXPECT_EQ(ParseSeed("18446744073709551615"), 18446744073709551615ULL);
    EXPECT_EQ(ParseSeed("0"), 0U);
    for (const char* bad : {"", "18446744073709551616", "-1", "0x1", "1.0"}) {
        EXPECT_FALSE(ParseSeed(bad)) << bad;
    }
}

// The options reach the analysis; a refused value names what was expected.
TEST(AddDesignOptions, FillTheAnalysisOptions) {
    // Each call builds its own parser, which writes into `arguments`; that struct, not the parser,
    // carries the values out.
    const auto parse = [](std::vector<std::string> args, DesignArguments& arguments) {
        CLI::App cli("test");
        AddDesignOptions(cli, arguments, "threads");
        // CLI11 takes a vector of arguments from its back, so the list is reversed first. In the
        // given order a value would be read before its option.
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        cli.parse(reversed);
    };
    DesignArguments given;
    parse({"--design", "0.05,0.9", "--at-life", "1e7,2e6", "--at-life", "5e5,1e7", "--bootstrap",
           "0499", "--seed", "7", "--threads", "3", "--model", "lognormal"},
          given);
    const DesignOptions o = ToDesignOptions(given, {0.5}).value();
    EXPECT_EQ(o.designProbability, 0.05);
    EXPECT_EQ(o.designConfidence, 0.9);
    // --design sets only the design confidence, 0.9 here; this separate confidence keeps its 0.95.
    EXPECT_EQ(o.confidence, 0.95);
    // Every life of every list, once each, by increasing life.
    EXPECT_EQ(o.referenceLives, (std::vector<double>{5e5, 2e6, 1e7}));
    EXPECT_EQ(o.bootstrap.replicates, 499);
    EXPECT_EQ(o.bootstrap.seed, 7U);
    EXPECT_EQ(o.bootstrap.threads, 3);
    // The probabilities come from the second argument of ToDesignOptions, not from an option
    // registered here.
    EXPECT_EQ(o.probabilities, std::vector<double>{0.5});
    EXPECT_EQ(o.model, FindModel("lognormal"));

    DesignArguments none;
    parse({}, none);
    const DesignOptions d = ToDesignOptions(none, {0.1}).value();
    EXPECT_EQ(d.designProbability, 0.1);
    EXPECT_EQ(d.designConfidence, 0.95);
    EXPECT_TRUE(d.referenceLives.empty());
    EXPECT_EQ(d.bootstrap.replicates, kDefaultReplicates);
    // The default seed is a fixed number, so runs without --seed all start from the same one.
    EXPECT_EQ(d.bootstrap.seed, 1U);
    EXPECT_EQ(d.bootstrap.threads, 0);
    // Models are compared by address: the options point to a shared model object instead of
    // holding a copy.
    EXPECT_EQ(d.model, &WeibullLine());

    DesignArguments lowestAic;
    parse({"--model", "auto"}, lowestAic);
    // With auto the model pointer is null, so code that reads it has to test it before use.
    EXPECT_EQ(ToDesignOptions(lowestAic, {0.1}).value().model, nullptr);

    DesignArguments off;
    parse({"--design", "none"}, off);
    // An empty result means that no design analysis is wanted, which is different from one with
    // default options.
    EXPECT_FALSE(ToDesignOptions(off, {0.1}));

    // The first entry spells out its type so that the compiler can deduce the element type of the
    // list; bare braces alone would not give it one.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--bootstrap", "1000001"},
                                                {"--design", "0.1"},
                                                {"--at-life", "-5"},
                                                {"--at-life", "1e6,"},
                                                {"--at-life", "1e6,x"},
                                                {"--seed", "x"},
                                                {"--threads", "0"},
                                                {"--model", "gumbel"}}) {
        DesignArguments arguments;
        try {
            parse(bad, arguments);
            ADD_FAILURE() << bad[0] << " " << bad[1] << " was taken";
        } catch (const CLI::ValidationError& e) {
            // The values are refused while parsing, before ToDesignOptions could see them. An
            // exception of another type would not be caught here and would fail the test.
            EXPECT_NE(std::string(e.what()).find("expected"), std::string::npos) << e.what();
        }
    }
}

// --fix takes NAME=VALUE, each time it is given, into the options; both programs refuse a fault
// of the names or values with a usage error that lists the names, and a probability plot without
// the design analysis.
TEST(AddDesignOptions, FixParametersAndRefuseWhatTheModelsDoNotTake) {
    EXPECT_EQ(ParseFixedParameter("a1=-8")->name, "a1");
    EXPECT_EQ(ParseFixedParameter("a1=-8")->value, -8.0);
    EXPECT_EQ(ParseFixedParameter("BETA= 2.5")->value, 2.5);
    // The last entry would be -8 to strtod, but hexadecimal is refused here as in every other
    // number. The number has to end the text, so a trailing comma is a fault too.
    for (const char* bad :
         {"", "a1", "=3", "a1=", "a1=x", "a1=inf", "a1=nan", "a1=-8,", "a1 -8", "a1=-0x8p0"}) {
        EXPECT_FALSE(ParseFixedParameter(bad)) << bad;
    }

    CLI::App cli("test");
    DesignArguments given;
    AddDesignOptions(cli, given, "threads");
    const std::vector<std::string> args = {"--fix", "BETA=2", "--model", "auto",
                                           "--fix", "a1=-6",  "DATA"};
    // DATA belongs to no option of this bare parser, and without this call it would end the parse
    // with an error. It also shows that --fix takes one value each time and leaves the next word
    // alone.
    cli.allow_extras();
    cli.parse(std::vector<std::string>(args.rbegin(), args.rend()));
    // Both names are parameters of weibull, which is one of the models auto considers, so neither
    // is a fault.
    EXPECT_EQ(DesignArgumentsFault(given), "");
    const DesignOptions o = ToDesignOptions(given, {0.5}).value();
    ASSERT_EQ(o.fixed.size(), 2u);
    EXPECT_EQ(o.fixed[0].name, "BETA");
    EXPECT_EQ(o.fixed[0].value, 2.0);
    EXPECT_EQ(o.fixed[1].name, "a1");
    EXPECT_EQ(o.fixed[1].value, -6.0);

    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Without --model the model is weibull, so sigma is refused in the first case although
    // lognormal has it. With auto the message lists the parameters of weibull and lognormal only,
    // fewer than the general NAME=VALUE message names.
    const std::vector<Case> faults = {
        {{"--fix", "sigma=0.3", "a.txt"},
         "--fix: weibull has no parameter \"sigma\"; the parameters of weibull are a1, a0, BETA"},
        {{"--fix", "a1=-2", "--fix", "a1=-3", "a.txt"}, "--fix: a1 is fixed twice"},
        {{"--fix", "a1", "a.txt"},
         "--fix: expected NAME=VALUE such as a1=-8, NAME one of weibull: a1, a0, BETA; "
         "lognormal: b1, b0, sigma; rfl-normal-normal, rfl-normal-sev, rfl-sev-normal, "
         "rfl-sev-sev: b1, b0, sigma, mu_g, sigma_g; knee: b1, b0, sigma, ln_SD, k2, got \"a1\""},
        {{"--model", "lognormal", "--fix", "sigma=-1", "a.txt"},
         "--fix: sigma = -1 lies outside the range of lognormal's sigma"},
        {{"--model", "auto", "--fix", "q=1", "a.txt"},
         "--fix: no model has a parameter \"q\"; the models' parameters are weibull: a1, a0, "
         "BETA; lognormal: b1, b0, sigma"},
        {{"--design", "none", "--probability-plot", "p.svg", "a.txt"},
         "--probability-plot: the plot shows the design analysis's model"},
    };
    for (const Case& c : faults) {
        const CommandLine line = ParseArgumentMode(c.args);
        EXPECT_EQ(line.action, CommandLine::Action::kUsageError) << c.message;
        EXPECT_NE(line.text.find(c.message), std::string::npos) << line.text;
        std::vector<std::string> reportArgs = c.args;
        // The report program takes a second file after the data, so one is added; otherwise its
        // absence could be the fault reported.
        reportArgs.push_back("a.result");
        const CommandLine report = ParseReportOptions(reportArgs);
        EXPECT_EQ(report.action, CommandLine::Action::kUsageError) << c.message;
        EXPECT_NE(report.text.find(c.message), std::string::npos) << report.text;
    }
    // The counterpart of the last fault: with the design analysis left on, the plot is accepted,
    // and "-" is kept as its path.
    const CommandLine plot = ParseArgumentMode({"--probability-plot", "-", "a.txt"});
    ASSERT_EQ(plot.action, CommandLine::Action::kRun) << plot.text;
    EXPECT_EQ(plot.request.probabilityPlotPath, "-");
}

// Thousands of threads would cost more than they compute: both programs lower --threads to
// MaxThreads() and say so on standard error, and take a count up to it as given, silently.
TEST(ThreadCount, BothProgramsLowerTooManyThreadsWithANote) {
    // The limit depends on the machine, so the expected note is put together at run time.
    const std::string most = std::to_string(MaxThreads());
    struct Case {
        std::string threads;
        int expected;
        bool note;
    };
    // The first case relies on MaxThreads() being below 10000. The second asks for exactly the
    // limit, which must pass without a note.
    for (const Case& c : {Case{"10000", MaxThreads(), true}, Case{most, MaxThreads(), false},
                          Case{"2147483647", MaxThreads(), true}, Case{"1", 1, false}}) {
        SCOPED_TRACE(c.threads);
        ::testing::internal::CaptureStderr();
        // Standard error is captured separately for each program, so that each note can be checked
        // with its own prefix. The note appears despite -q.
        const CommandLine line = ParseArgumentMode({"--threads", c.threads, "-q", "a.txt"});
        const std::string sncurveNote = ::testing::internal::GetCapturedStderr();
        ::testing::internal::CaptureStderr();
        const CommandLine report = ParseReportOptions({"--threads", c.threads, "a.txt", "r.txt"});
        const std::string reportNote = ::testing::internal::GetCapturedStderr();

        ASSERT_EQ(line.action, CommandLine::Action::kRun) << line.text;
        ASSERT_EQ(report.action, CommandLine::Action::kRun) << report.text;
        EXPECT_EQ(line.request.threads, c.expected);
        // The lowered count has to reach both places that hold it, the request itself and its
        // bootstrap settings.
        EXPECT_EQ(line.request.design->bootstrap.threads, c.expected);
        EXPECT_EQ(report.request.design->bootstrap.threads, c.expected);
        const std::string note = c.note ? "note: --threads " + c.threads +
                                              " is more than this machine runs at once; using " +
                                              most + " threads"
                                        : std::string();
        for (const auto& [program, shown] :
             {std::pair{"sncurve: ", sncurveNote}, std::pair{"sncurve-report: ", reportNote}}) {
            if (c.note) {
                EXPECT_EQ(shown.rfind(program + note, 0), 0u) << shown;
                // Only the start of the note was compared above, so more text may follow it, but
                // all on a single line.
                EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 1) << shown;
            } else {
                EXPECT_EQ(shown, "");
            }
        }
    }
}

// --model, --fix and --at-life serve the design analysis alone: with --design none each is a
// usage fault naming it, not an option dropped unseen.
TEST(DesignArgumentsFault, OptionsOfTheDesignAnalysisNeedIt) {
    DesignArguments model;
    model.model = "lognormal";
    DesignArguments fix;
    fix.fixes = {"a1=-6"};
    DesignArguments atLife;
    atLife.atLife = {"1e6"};
    DesignArguments plot;
    plot.probabilityPlot = "p.svg";
    for (const auto& [arguments, option] :
         {std::pair{model, "--model"}, std::pair{fix, "--fix"}, std::pair{atLife, "--at-life"},
          std::pair{plot, "--probability-plot"}}) {
        // With the design analysis on, which is the default, the option is no fault; the copy
        // below differs in nothing but the design, so that alone causes the refusal.
        EXPECT_EQ(DesignArgumentsFault(arguments), "") << option;
        DesignArguments none = arguments;
        none.design = "none";
        const std::string fault = DesignArgumentsFault(none);
        EXPECT_EQ(fault.rfind(std::string(option) + ": ", 0), 0u) << fault;
        EXPECT_NE(fault.find("--design none"), std::string::npos) << fault;
    }
    // Turning the analysis off is no fault in itself when none of its options is given.
    DesignArguments none;
    none.design = "none";
    EXPECT_EQ(DesignArgumentsFault(none), "");
}

}  // namespace
}  // namespace sncurve
