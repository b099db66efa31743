// Names, header cells and option values reach the messages of both programs with every byte a
// terminal should not receive shown as \xHH, while printable text, UTF-8 included, and the
// dialogue's messages for it keep their bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text_format.hpp"
#include "cli/argument_mode.hpp"
#include "cli/load_error_text.hpp"
#include "cli/report_options.hpp"

namespace sncurve {
namespace {

// Whether `text` holds nothing but printable ASCII and line feeds.
bool PlainAscii(const std::string& text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c != '\n' && (byte < 0x20 || byte >= 0x7F)) return false;
    }
    return true;
}

// The texts of a LoadError that the messages show.
struct Texts {
    std::string columnName = {};
    std::string quantity = {};
    std::string accepted = {};
    std::string excerpt = {};
    std::string reason = {};
};

// An error of `kind` at line 3, column 1, record 2.
LoadError Error(LoadError::Kind kind, std::string path, Texts texts = {}) {
    LoadError e;
    e.kind = kind;
    e.path = std::move(path);
    e.line = 3;
    e.column = 1;
    e.record = 2;
    e.columnName = std::move(texts.columnName);
    e.quantity = std::move(texts.quantity);
    e.accepted = std::move(texts.accepted);
    e.excerpt = std::move(texts.excerpt);
    e.reason = std::move(texts.reason);
    return e;
}

TEST(LoadErrorLine, ShowsNamesAndHeaderCellsEscaped) {
    using Kind = LoadError::Kind;
    struct Case {
        LoadError error;
        std::string shown;  // a part of the line
    };
    const std::vector<Case> cases = {
        {Error(Kind::kNotANumberField, "run\x1B[2J.csv",
               {.columnName = "Sa (\x1B]0;owned\x07)", .excerpt = "abc"}),
         "file run\\x1B[2J.csv, line 3, column 1 (\"Sa (\\x1B]0;owned\\x07)\")"},
        {Error(Kind::kMissingField, "t.csv", {.columnName = "N\x9B[31m", .quantity = "N"}),
         "(\"N\\x9B[31m\", the N column)"},
        {Error(Kind::kMissingColumn, "t.csv", {.quantity = "flag", .accepted = "bro\x08ken"}),
         "the names looked for are: bro\\x08ken;"},
        {Error(Kind::kOpenFailure, "new\nline\xFF.txt", {.reason = "No such file or directory"}),
         "cannot open the data file new\\x0Aline\\xFF.txt (No such file or directory)"},
        {Error(Kind::kNoNumbers, "\xC3\xBC\xE2\x82\xAC \x7F.txt"),
         "file \xC3\xBC\xE2\x82\xAC \\x7F.txt holds no numbers"},
    };
    for (const Case& c : cases) {
        const std::string line = LoadErrorLine(c.error);
        EXPECT_NE(line.find(c.shown), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        // Apart from the UTF-8 of the last case.
        if (c.error.kind != Kind::kNoNumbers) {
            EXPECT_TRUE(PlainAscii(line)) << line;
        }
    }
}

// The dialogue prints LoadErrorText: for printable names its bytes are those of the table's
// formats filled with the names as they are.
TEST(LoadErrorText, KeepsTheBytesOfPrintableNames) {
    const LoadError e = Error(LoadError::Kind::kNotANumberField,
                              "Pr\xC3\xBC"
                              "fung [2024].csv",
                              {.columnName = "Sa (MPa)", .excerpt = "12,5"});
    EXPECT_EQ(LoadErrorText(e, ""),
              FormatText(text::kNotANumberField, e.path.c_str(), 3, 1, "Sa (MPa)", "12,5"));
    const LoadError open = Error(LoadError::Kind::kOpenFailure, "d\xC3\xA9j\xC3\xA0 vu.txt");
    EXPECT_EQ(LoadErrorText(open, "\nError: cannot open %s.\n"),
              "\nError: cannot open d\xC3\xA9j\xC3\xA0 vu.txt.\n");
    EXPECT_EQ(LoadErrorText(Error(LoadError::Kind::kOpenFailure, "a\x1B[0m"), "[%s]"),
              "[a\\x1B[0m]");
}

// Values a usage error echoes, from CLI11's messages and from the programs' own checks.
TEST(UsageErrors, ShowOptionValuesEscaped) {
    using Args = std::vector<std::string>;
    struct Case {
        Args args;
        std::string shown;
    };
    const std::vector<Case> sncurve = {
        {{"-n", "\x1B[2J", "d.txt"}, "got \"\\x1B[2J\""},
        {{"--\x1B[31m", "d.txt"}, "--\\x1B[31m"},
        {{"--columns", "Sa,N,flag", "pl\x07in.txt"}, "--columns: pl\\x07in.txt is read"},
        {{"--format", "c\tsv", "d.txt"}, "got \"c\\x09sv\""},
    };
    for (const Case& c : sncurve) {
        const CommandLine line = ParseArgumentMode(c.args);
        ASSERT_EQ(line.action, CommandLine::Action::kUsageError) << line.text;
        EXPECT_NE(line.text.find(c.shown), std::string::npos) << line.text;
        EXPECT_TRUE(PlainAscii(line.text)) << line.text;
    }
    const std::vector<Case> report = {
        {{"-p", "\x1B[2J", "d.txt", "r.txt"}, "got \"\\x1B[2J\""},
        {{"--seed", "1\x9B", "d.txt", "r.txt"}, "got \"1\\x9B\""},
        {{"--columns", "Sa,N\r", "d.csv", "r.txt"}, "got \"Sa,N\\x0D\""},
        {{"d.txt", "r.txt",
          "\x1B"
          "c"},
         "\\x1Bc"},
    };
    for (const Case& c : report) {
        const CommandLine o = ParseReportOptions(c.args);
        ASSERT_EQ(o.action, CommandLine::Action::kUsageError) << o.text;
        EXPECT_NE(o.text.find(c.shown), std::string::npos) << o.text;
        EXPECT_TRUE(PlainAscii(o.text)) << o.text;
    }
}

}  // namespace
}  // namespace sncurve
