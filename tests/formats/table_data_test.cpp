/*
 * Feeds small tables to the readers and compares the records, or the fields of the error, with
 * what is expected. Text goes straight to ReadTableData and ReadOrderedTableData, while the tests
 * of the loaders first write it to a shared folder through WriteTempFile. ExpectRecords is the
 * common check for a table that loads; refused tables are checked through the LoadError they
 * return. The last test covers the option parsers that choose format, delimiter and columns.
 */
#include "formats/table_data.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "base/text_format.hpp"
#include "formats/data_file.hpp"
#include "tests/support/report_fixtures.hpp"
#include "tests/support/temp_dir.hpp"

namespace sncurve {
namespace {

// The folder of this file's fixtures, removed when the test program ends.
const testing::TempDir& Folder() {
    // Created on first use and shared by the tests, so a file needs a name that no other test
    // relies on.
    static const testing::TempDir dir("sncurve_table");
    return dir;
}

// Writes `contents` to the file `name` in Folder() and returns its path.
std::string WriteTempFile(const std::string& name, const std::string& contents) {
    return Folder().Write(name, contents).string();
}

using Kind = LoadError::Kind;
using Names = std::vector<std::string>;

// A failed ASSERT here returns from this helper alone; the calling test goes on with its next
// case.
void ExpectRecords(const LoadResult& result, const DataTable& expected) {
    ASSERT_TRUE(result) << "kind " << static_cast<int>(result.Error().kind) << " at line "
                        << result.Error().line << " column " << result.Error().column << " ("
                        << result.Error().excerpt << ")";
    // Guards the indexing below, which would run past the shorter table.
    ASSERT_EQ(result->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Compared exactly, without a tolerance: text in different dialects has to convert to the
        // same double.
        EXPECT_EQ((*result)[i].Sa, expected[i].Sa) << "record " << i;
        EXPECT_EQ((*result)[i].N, expected[i].N) << "record " << i;
        EXPECT_EQ((*result)[i].flag, expected[i].flag) << "record " << i;
    }
}

// Covers what may surround or vary a good table: comments, blank lines, line ends, quoting, header
// names, column order and extra columns.
TEST(ReadTableData, ReadsTheRecordsOfTablesAsEngineersKeepThem) {
    struct Case {
        const char* name;
        std::string text;
        char delimiter;
        // Names chosen for Sa, N and flag, in that order; an empty list leaves the usual header
        // names to decide.
        Names columns;
        DataTable expected;
    };
    // In the quoted case a doubled quote stands for one quote character, and the comma inside the
    // note does not split it. In the last case S, N and flag would fit by their usual names and
    // give {1, 2, 3}; the chosen names must win and give {210, 4e5, 1}.
    const std::vector<Case> cases = {
        {"plain header",
         "Sa,N,flag\n200,1e5,1\n150,2e6,0\n",
         ',',
         {},
         {{200, 1e5, 1}, {150, 2e6, 0}}},
        {"comments, blank lines, CR LF, no last line end",
         "# bench 3, R = -1\r\n\r\n  # operator: K.\r\nSa,N,flag\r\n200,1e5,1\r\n\r\n# "
         "break\r\n150,2e6,0",
         ',',
         {},
         {{200, 1e5, 1}, {150, 2e6, 0}}},
        {"other accepted names in any case and order, units, extra columns",
         "Specimen, Cycles (-) ,Remark,STRESS [MPa],Failed\nA1,1.5E+05,broke at grip,250,1\n"
         "A2,1e7,,180,0\n",
         ',',
         {},
         {{250, 1.5e5, 1}, {180, 1e7, 0}}},
        {"quoted fields, a byte-order mark",
         "\xEF\xBB\xBF\"Sa [MPa]\",\"N\",\"flag\",\"note\"\n\"200\", 1e5 ,1,\"said \"\"ok\"\", "
         "went\"\n",
         ',',
         {},
         {{200, 1e5, 1}}},
        {"tabs",
         "amplitude\tlife\tstatus\n200\t1e5\t1\n 150 \t2e6\t0\n",
         '\t',
         {},
         {{200, 1e5, 1}, {150, 2e6, 0}}},
        {"chosen columns, case-insensitive, over the usual names",
         "S,N,flag,Sa_nominal,N_total,broken\n1,2,3,210,4e5,1\n1,2,3,190,9e5,0\n",
         ',',
         {"sa_NOMINAL", "n_total", "Broken"},
         {{210, 4e5, 1}, {190, 9e5, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRecords(ReadTableData(c.text, "t.csv", {.delimiter = c.delimiter}, c.columns),
                      c.expected);
    }
}

TEST(ReadTableData, RefusesMalformedTablesNamingLineAndColumn) {
    struct Case {
        const char* name;
        std::string text;
        Names columns;
        Kind kind;
        int line;
        int column;
        const char* detail;  // quantity, excerpt or accepted names, as the kind has it
    };
    // A comma within a number is refused in a table separated by tabs, yet semicolon tables may
    // use decimal commas, so there the refused numbers have two commas or a comma and a point.
    // 1e999 has the form of a decimal number but overflows, hence kOutOfDomain; "-Inf" and "nan"
    // are not decimal numbers and are refused as fields. The UTF-16 texts are given with a length
    // because they contain zero bytes, at which a plain literal would end.
    const std::vector<Case> cases = {
        {"only comments", "# nothing\n\n", {}, Kind::kNoHeader, 0, 0, ""},
        {"header only", "Sa,N,flag\n# no tests yet\n", {}, Kind::kNoNumbers, 0, 0, ""},
        {"missing column",
         "# x\nSa,cycles,remark\n200,1e5,1\n",
         {},
         Kind::kMissingColumn,
         2,
         0,
         "flag, failure, failed, status, broken, fracture, run-out, censored, suspended, "
         "survived"},
        {"missing chosen column",
         "Sa,N,flag\n200,1e5,1\n",
         {"Sa", "N", "broken"},
         Kind::kMissingColumn,
         1,
         0,
         "broken"},
        {"a chosen name of punctuation alone is not an empty header cell",
         "Sa,,N,flag\n200,1,1e5,1\n",
         {"Sa", "N", "#"},
         Kind::kMissingColumn,
         1,
         0,
         "#"},
        {"two columns for one field",
         "Sa,S,N,flag\n200,200,1e5,1\n",
         {},
         Kind::kAmbiguousColumn,
         1,
         1,
         "Sa"},
        {"short line", "Sa,N,flag\n200,1e5,1\n150,2e6\n", {}, Kind::kMissingField, 3, 3, "flag"},
        {"text in a number field",
         "Sa,N,flag\n200,1e5,1\n150,many,0\n",
         {},
         Kind::kNotANumberField,
         3,
         2,
         "many"},
        {"decimal comma in a number field",
         "Sa\tN\tflag\n200,5\t1e5\t1\n",
         {},
         Kind::kNotANumberField,
         2,
         1,
         "200,5"},
        {"empty number field", "Sa,N,flag\n200,,1\n", {}, Kind::kNotANumberField, 2, 2, ""},
        {"unit glued to a number",
         "Sa,N,flag\n200MPa,1e5,1\n",
         {},
         Kind::kNotANumberField,
         2,
         1,
         "200MPa"},
        {"a flag that is neither number nor status",
         "Sa,N,flag\n200,1e5,broke off\n",
         {},
         Kind::kNotAStatusField,
         2,
         3,
         "broke off"},
        {"an empty flag", "Sa,N,flag\n200,1e5,\n", {}, Kind::kNotAStatusField, 2, 3, ""},
        {"decimal comma and point in one number",
         "Sa;N;flag\n200;1.000,5;1\n",
         {},
         Kind::kNotANumberField,
         2,
         2,
         "1.000,5"},
        {"two decimal commas",
         "Sa;N;flag\n2,0,0;1e5;1\n",
         {},
         Kind::kNotANumberField,
         2,
         1,
         "2,0,0"},
        {"unterminated quote", "Sa,N,flag\n\"200,1e5,1\n", {}, Kind::kBadQuote, 2, 1, ""},
        {"text after a quote", "Sa,N,flag\n200,\"1e5\"x,1\n", {}, Kind::kBadQuote, 2, 2, ""},
        {"negative N", "Sa,N,flag\n# c\n200,1e5,1\n150,-2e6,0\n", {}, Kind::kOutOfDomain, 4, 0, ""},
        {"N beyond the largest double",
         "Sa,N,flag\n200,1e999,1\n",
         {},
         Kind::kOutOfDomain,
         2,
         0,
         ""},
        // Decimal numbers only: the other forms the C library reads are refused as they stand.
        {"hexadecimal Sa", "Sa,N,flag\n0x1p3,1e5,1\n", {}, Kind::kNotANumberField, 2, 1, "0x1p3"},
        {"infinite N", "Sa;N;flag\n200;-Inf;1\n", {}, Kind::kNotANumberField, 2, 2, "-Inf"},
        {"NaN Sa", "Sa,N,flag\nnan,1e5,1\n", {}, Kind::kNotANumberField, 2, 1, "nan"},
        {"infinite flag", "Sa,N,flag\n200,1e5,inf\n", {}, Kind::kNotAStatusField, 2, 3, "inf"},
        {"UTF-16 with mark", std::string("\xFF\xFES\0a\0", 6), {}, Kind::kUtf16, 0, 0, ""},
        {"UTF-16 without mark", std::string("\0S\0a", 4), {}, Kind::kUtf16, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = c.text;
        // The delimiter is found from the header.
        const LoadResult result = ReadTableData(text, "bad.csv", {}, c.columns);
        ASSERT_FALSE(result);
        const LoadError& e = result.Error();
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(e.path, "bad.csv");
        EXPECT_EQ(e.line, c.line);
        EXPECT_EQ(e.column, c.column);
        // The detail of a case is compared with the field that its kind of error fills in. The
        // other column 2 and the name "flag" are fixed here, as a single case uses each of these
        // kinds; another such case with different columns would need them in the table.
        switch (c.kind) {
            case Kind::kMissingColumn:
                EXPECT_EQ(e.accepted, c.detail);
                break;
            case Kind::kAmbiguousColumn:
                EXPECT_EQ(e.quantity, c.detail);
                EXPECT_EQ(e.otherColumn, 2);
                break;
            case Kind::kMissingField:
                EXPECT_EQ(e.quantity, c.detail);
                EXPECT_EQ(e.columnName, "flag");
                break;
            case Kind::kNotANumberField:
            case Kind::kNotAStatusField:
                EXPECT_EQ(e.excerpt, c.detail);
                break;
            default:
                break;
        }
    }
}

TEST(ReadTableData, NumbersRecordsByDataLineAndKeepsTheBadValues) {
    const LoadResult result =
        ReadTableData("Sa,N,flag\n#\n200,1e5,1\n\n150,0,1\n", "d.csv", {}, {});
    ASSERT_FALSE(result);
    EXPECT_EQ(result.Error().record, 2);
    EXPECT_EQ(result.Error().line, 5);
    EXPECT_EQ(result.Error().Sa, 150.0);
    EXPECT_EQ(result.Error().N, 0.0);
}

// A table's flag field: a number as it is, a status word as 1 or 0; a run-out column the other
// way round.
TEST(ReadTableData, ReadsFlagsAsNumbersOrWordsAndTurnsRunoutColumnsRound) {
    struct Case {
        const char* header;  // of the flag column
        const char* field;
        double flag;
    };
    // In a run-out column the number 1 gives 0, while 0 and 2 both give 1, since 2 does not mark a
    // run-out there. Plain answers such as yes, no and true are turned round too. Words that name
    // the outcome, such as failed or censored, mean the same under either kind of header.
    const std::vector<Case> cases = {
        {"flag", "1", 1.0},
        {"flag", "0", 0.0},
        {"flag", "2", 2.0},  // a run-out, as IsFailure reads it
        {"flag", "1.0", 1.0},
        {"status", "Failure", 1.0},
        {"status", "BROKEN", 1.0},
        {"status", "fractured", 1.0},
        {"status", "yes", 1.0},
        {"status", "Run-Out", 0.0},
        {"status", "run out", 0.0},
        {"status", "Survived", 0.0},
        {"status", "suspended", 0.0},
        {"status", "no", 0.0},
        {"Runout", "1", 0.0},
        {"Runout", "0", 1.0},
        {"Runout", "2", 1.0},
        {"Run-out (1 = yes)", "Yes", 0.0},
        {"censored", "no", 1.0},
        {"censored", "true", 0.0},
        {"censored", "failed", 1.0},  // a word that names the status keeps its meaning
        {"suspended", "censored", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.header) + ": " + c.field);
        // The field is quoted, so the words with a space or hyphen pass through as one field.
        const std::string text =
            std::string("Sa,N,") + c.header + "\n200,1e5,\"" + c.field + "\"\n";
        ExpectRecords(ReadTableData(text, "f.csv", {}, {}), {{200, 1e5, c.flag}});
    }
    // Not finite in a run-out column is refused as in a flag column.
    const LoadResult infinite = ReadTableData("Sa,N,runout\n200,1e5,-1e999\n", "f.csv", {}, {});
    // -1e999 overflows to minus infinity. Turned round like the other numbers that are not 1, it
    // would pass as a failure and the bad value would be lost.
    ASSERT_FALSE(infinite);
    EXPECT_EQ(infinite.Error().kind, Kind::kOutOfDomain);
    // A column chosen by a run-out name reads as one.
    ExpectRecords(
        ReadTableData("S,N,x,Censored?\n200,1e5,1,1\n", "f.csv", {}, {"S", "N", "censored"}),
        {{200, 1e5, 0}});
}

TEST(ReadTableData, FindsColumnsByNaturalNamesAndListsTheHeaderWhenNoneFits) {
    // Load is taken for Sa only when no column names a stress.
    ExpectRecords(
        ReadTableData("Load [kN],Stress amplitude [MPa],N,flag\n12,200,1e5,1\n", "c.csv", {}, {}),
        {{200, 1e5, 1}});
    // With no stress column present, the load of 12 becomes Sa; in the table above the same column
    // was passed over for the stress of 200.
    ExpectRecords(ReadTableData("Load [kN],N,flag\n12,1e5,1\n", "c.csv", {}, {}), {{12, 1e5, 1}});

    // Both headers are natural names for N, and equal values in the two columns do not settle the
    // choice.
    const LoadResult ambiguous = ReadTableData(
        "Sa,Cycles to failure,Number of cycles,flag\n200,1e5,1e5,1\n", "c.csv", {}, {});
    ASSERT_FALSE(ambiguous);
    EXPECT_EQ(ambiguous.Error().kind, Kind::kAmbiguousColumn);
    EXPECT_EQ(ambiguous.Error().quantity, "N");

    // A semicolon table read with commas has one column, which the error shows.
    const LoadResult oneColumn =
        ReadTableData("Sa;N;flag\n200;1e5;1\n", "c.csv", {.delimiter = ','}, {});
    // The delimiter given in the dialect is used as it stands, although the header would have
    // pointed to semicolons.
    ASSERT_FALSE(oneColumn);
    EXPECT_EQ(oneColumn.Error().kind, Kind::kMissingColumn);
    EXPECT_EQ(oneColumn.Error().found, "\"Sa;N;flag\"");
    const LoadResult unknown =
        ReadTableData("Specimen,Spannung,N,flag\n1,200,1e5,1\n", "c.csv", {}, {});
    ASSERT_FALSE(unknown);
    // The N and flag columns are recognised, so Sa is the one quantity missing.
    EXPECT_EQ(unknown.Error().quantity, "Sa");
    // The header cells are listed in file order, each in quotes, so a user can pick the right name
    // from the message.
    EXPECT_EQ(unknown.Error().found, "\"Specimen\", \"Spannung\", \"N\", \"flag\"");
}

// The Sa column's header names the unit of Sa, in brackets or parentheses; the other columns' units
// are not Sa's.
TEST(ReadOrderedTableData, TakesTheUnitOfSaFromItsHeader) {
    // Blanks inside the brackets are dropped, so "( ksi )" gives "ksi", and empty brackets count
    // as no unit. The cycles and the load carry units too, which must not be picked up.
    const struct {
        const char* header;
        const char* unit;
    } cases[] = {
        {"Stress amplitude [MPa],Cycles,failed", "MPa"},
        {"N [cycles],S ( ksi ),flag", "ksi"},
        {"Load [kN],Stress amplitude (N/mm2),N,flag", "N/mm2"},
        {"Sa,N [cycles],flag", ""},
        {"Sa [],N,flag", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        // A header starting with Load has four columns, so its record needs a load in front. The
        // values themselves do not matter, only that the record can be read.
        const std::size_t fields = std::string(c.header).find("Load") == 0 ? 4 : 3;
        const std::string record = fields == 4 ? "12,200,1e5,1\n" : "200,1e5,1\n";
        const Result<OrderedTable, LoadError> read =
            ReadOrderedTableData(std::string(c.header) + "\n" + record, "c.csv", {}, {});
        ASSERT_TRUE(read);
        // Index 0 belongs to Sa.
        EXPECT_EQ(read->units[0], c.unit);
    }
}

// The records of a plain file with decimals, as laboratories keep them in spreadsheets: each
// dialect loads as the same doubles.
TEST(LoadDataFile, SpreadsheetDialectsGiveThePlainFilesRecords) {
    // The reference for the cases below. It contains fractions, so a decimal comma misread or
    // dropped would change a value, and two run-outs, so a flag turned the wrong way would show.
    const std::string plainPath = WriteTempFile(
        "lab.txt", "212.5 1.25e5 1\n212.5 98000.5 1\n180.25 2.5e6 0\n180.25 7.75e5 1\n150 1e7 0\n");
    const LoadResult plain = LoadDataFile(plainPath, {});
    ASSERT_TRUE(plain);
    ASSERT_EQ(plain->size(), 5u);

    struct Case {
        const char* name;
        const char* file;
        std::string text;
        // Left empty where the file name and the header are enough to settle the dialect.
        DataFileOptions options;
    };
    // The run-out and censored columns state the opposite of flag, so the first record has 0 or no
    // there. The file named .tsv is separated by semicolons, which the header reveals. The last
    // case needs its options: .txt would select the plain format, and with commas as both
    // delimiter and decimal sign the quotes hold "212,5" together. Its unquoted 2.5e6 shows that a
    // point is still read with decimal commas on.
    const std::vector<Case> cases = {
        {"semicolons and decimal commas",
         "semicolon.csv",
         "# bench 4\r\nSa [MPa, R=-1];N;flag\r\n212,5;1,25e5;1\r\n212,5;98000,5;1\r\n"
         "180,25;2,5e6;0\r\n180,25;7,75e5;1\r\n150;1e7;0\r\n",
         {}},
        {"status words",
         "words.csv",
         "Sa,N,Status\n212.5,1.25e5,Failure\n212.5,98000.5,broken\n180.25,2.5e6,Run-out\n"
         "180.25,7.75e5,FRACTURE\n150,1e7,survived\n",
         {}},
        {"natural headers",
         "natural.csv",
         "Specimen,Stress S [Mpa],Cycles to failure,Failed,Remark\nA1,212.5,1.25e5,yes,\n"
         "A2,212.5,98000.5,yes,grip\nA3,180.25,2.5e6,no,\nA4,180.25,7.75e5,yes,\n"
         "A5,150,1e7,no,stopped\n",
         {}},
        {"a run-out column",
         "runout.tsv",
         "stress amplitude\tnumber of cycles\trunout\n212.5\t1.25e5\t0\n212.5\t98000.5\t0\n"
         "180.25\t2.5e6\t1\n180.25\t7.75e5\t0\n150\t1e7\t1\n",
         {}},
        {"semicolons and points in a file named .tsv",
         "points.tsv",
         "load;life;censored\n212.5;1.25e5;no\n212.5;98000.5;no\n180.25;2.5e6;yes\n"
         "180.25;7.75e5;no\n150;1e7;yes\n",
         {}},
        {"quoted decimal commas between commas, delimiter given",
         "quoted.txt",
         "Sa,N,flag\n\"212,5\",\"1,25e5\",1\n\"212,5\",\"98000,5\",1\n\"180,25\",2.5e6,0\n"
         "\"180,25\",7.75e5,1\n150,1e7,0\n",
         {.format = DataFileFormat::kCsv, .delimiter = ',', .decimalComma = true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRecords(LoadDataFile(WriteTempFile(c.file, c.text), c.options), *plain);
    }
}

// The plain format's records, written as a table with the same numbers, load as the same
// doubles: the two loaders convert text alike, so the two files give the same result file.
TEST(LoadDataFile, TablesAndThePlainFormatGiveTheSameRecords) {
    // The test needs this variable to point at the source tree. It is checked first because a
    // std::string cannot be built from a null pointer.
    const char* root = std::getenv("SNCURVE_SOURCE_DIR");
    ASSERT_NE(root, nullptr);
    const std::string plainPath = std::string(root) + "/examples/synthetic.txt";
    const LoadResult plain = LoadDataFile(plainPath, {});
    ASSERT_TRUE(plain);

    // The same number texts, copied word by word.
    std::FILE* in = std::fopen(plainPath.c_str(), "r");
    ASSERT_NE(in, nullptr);
    std::vector<std::string> words;
    // The width 127 leaves room for the terminating zero in the 128 characters.
    for (char word[128]; std::fscanf(in, "%127s", word) == 1;) words.push_back(word);
    std::fclose(in);
    // Three words to a record and no others. This keeps i + 2 within range in the loop below and
    // fails if the example file gains a header or a comment.
    ASSERT_EQ(words.size(), 3 * plain->size());
    std::string csv = "# the example data\nflag,Sa,N\n";
    std::string tsv = "Sa\tN\tflag\n";
    for (std::size_t i = 0; i < words.size(); i += 3) {
        // The columns are put in another order, flag first: the words "200 1e5 1" would become
        // "1,200,1e5".
        csv += words[i + 2] + "," + words[i] + "," + words[i + 1] + "\n";
        // The records end in CR LF although the header ends in LF, so mixed line ends are covered
        // as well.
        tsv += words[i] + "\t" + words[i + 1] + "\t" + words[i + 2] + "\r\n";
    }
    // The extension in capitals must select the CSV format too.
    const std::string csvPath = WriteTempFile("same.CSV", csv);
    const std::string tsvPath = WriteTempFile("same.tsv", tsv);
    const std::string tsvAsText = WriteTempFile("same_tsv.txt", tsv);

    ExpectRecords(LoadDataFile(csvPath, {}), *plain);
    ExpectRecords(LoadDataFile(tsvPath, {}), *plain);
    // The name says plain, so the format has to be given; with it, the same text loads.
    ExpectRecords(LoadDataFile(tsvAsText, {.format = DataFileFormat::kTsv}), *plain);
    // The plain loader refuses the header of a table named .txt.
    EXPECT_FALSE(LoadDataFile(tsvAsText, {}));
}

TEST(LoadDataFileInTestOrder, AnOrderColumnGivesTheOrderOfTheTests) {
    // Rows sorted by level, an order column naming the test sequence; a tie keeps file order.
    const std::string table =
        "Test No.;Sa [MPa];N;status\n"
        "3;260;1e7;run-out\n"
        "1;280;2e6;failed\n"
        "2;260;1e7;run-out\n"
        "2;300;1,5e6;failed\n";
    // The keys in file order are 3, 1, 2, 2. Sorted, the 280 row comes first, then 260 and 300 in
    // their file order because they share key 2, and the 260 row with key 3 last. A sort that is
    // not stable could swap the tied rows.
    const std::string path = WriteTempFile("staircase.csv", table);
    ExpectRecords(LoadDataFileInTestOrder(path, DataFileOptions{}),
                  {{280, 2e6, 1}, {260, 1e7, 0}, {300, 1.5e6, 1}, {260, 1e7, 0}});
    // Without an order column, and in the plain format, the file's order is the tests' order.
    ExpectRecords(LoadDataFileInTestOrder(WriteTempFile("plain.csv", "Sa,N,flag\n2,3,1\n1,3,0\n"),
                                          DataFileOptions{}),
                  {{2, 3, 1}, {1, 3, 0}});
    // A plain file has no header that could name an order column.
    ExpectRecords(
        LoadDataFileInTestOrder(WriteTempFile("plain.txt", "2 3 1\n1 3 0\n"), DataFileOptions{}),
        {{2, 3, 1}, {1, 3, 0}});

    // An order that is no number is refused, naming the field; ReadTableData ignores the column.
    const std::string bad = "order,Sa,N,flag\n1,200,1e7,0\nsecond,210,2e6,1\n";
    const Result<OrderedTable, LoadError> refused =
        ReadOrderedTableData(bad, "bad.csv", TableDialect{}, {});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.Error().kind, Kind::kNotANumberField);
    EXPECT_EQ(refused.Error().line, 3);
    EXPECT_EQ(refused.Error().quantity, "order");
    EXPECT_EQ(refused.Error().excerpt, "second");
    // The same text loads when the order is not asked for, so a bad order column does not spoil a
    // plain read.
    ExpectRecords(ReadTableData(bad, "bad.csv", TableDialect{}, {}),
                  {{200, 1e7, 0}, {210, 2e6, 1}});
}

TEST(LoadDataFile, ReportsFilesThatCannotBeRead) {
    const LoadResult missing = LoadDataFile("/nonexistent/data.csv", {});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.Error().kind, Kind::kOpenFailure);
    EXPECT_EQ(missing.Error().reason, "No such file or directory");

    // Linux lets a directory be opened for reading and fails at the read itself, so this gives
    // kReadFailure where the missing file gave kOpenFailure.
    const std::filesystem::path folder = Folder() / "folder.csv";
    std::filesystem::create_directories(folder);
    const LoadResult unreadable = LoadDataFile(folder.string(), {});
    ASSERT_FALSE(unreadable);
    EXPECT_EQ(unreadable.Error().kind, Kind::kReadFailure);
    EXPECT_EQ(unreadable.Error().reason, "Is a directory");
}

// A table's reader stops at its limits whatever the input: an endless device, an endless pipe of
// good records, a file whose size alone is too large; a line of exactly the limit still loads.
TEST(LoadTableData, RefusesInputBeyondItsLimitsWithoutReadingOn) {
    const auto start = std::chrono::steady_clock::now();
    // The device delivers zero bytes without a line feed, so the first line has no end and the
    // limit on its length must stop the read.
    const LoadResult zeros = LoadTableData("/dev/zero", TableDialect{','}, {});
    ASSERT_FALSE(zeros);
    EXPECT_EQ(zeros.Error().kind, Kind::kLineTooLong);
    EXPECT_EQ(zeros.Error().line, 1);

    const std::string sparse = WriteTempFile("sparse.csv", "");
    // Enlarging the file leaves a hole, so it has the size without the data being written. It
    // holds no line feed either; kTooLarge rather than kLineTooLong shows that the size is judged
    // before the contents.
    std::filesystem::resize_file(sparse, kMaxTableBytes + 1);
    const LoadResult large = LoadTableData(sparse, TableDialect{','}, {});
    ASSERT_FALSE(large);
    EXPECT_EQ(large.Error().kind, Kind::kTooLarge);
    // One bound for both loads above: reading without limit would not end within it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

    // Good records without end: the writer goes on until the reader closes the pipe.
    const std::string fifo = (Folder().Path() / "endless.csv").string();
    // A pipe has no size to ask for beforehand, so the reader has to count what it has read. Short
    // good lines keep the line limit out of play.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Writing to a pipe whose reader has closed raises SIGPIPE, which would end the test program.
    // Ignored, it lets the write fail, and that failure ends the writer's loop.
    const auto oldPipeHandler = std::signal(SIGPIPE, SIG_IGN);
    // Opening a pipe for writing waits until someone opens it for reading, so the writer needs a
    // thread of its own.
    std::thread writer([&fifo] {
        const int out = ::open(fifo.c_str(), O_WRONLY);
        if (out < 0) return;
        std::string lines;
        while (lines.size() < 65536) lines += "250,1e6,1\n";
        if (::write(out, "Sa,N,flag\n", 10) == 10) {
            while (::write(out, lines.data(), lines.size()) > 0) {
            }
        }
        ::close(out);
    });
    const LoadResult endless = LoadTableData(fifo, TableDialect{','}, {});
    // Joined before the checks below, because a failed ASSERT would leave the test with the thread
    // still joinable, and its destructor would then end the program. The join returns only once
    // the loader has closed its end of the pipe; otherwise the writer would wait on a full one.
    writer.join();
    std::signal(SIGPIPE, oldPipeHandler);
    ASSERT_FALSE(endless);
    EXPECT_EQ(endless.Error().kind, Kind::kTooLarge);

    // A line of exactly the limit, its padding in a column no quantity uses; one byte more fails.
    const std::string record = "250,1e6,1,";
    // The padding fills the line to exactly kMaxTableLineBytes; the line feed added afterwards
    // does not count.
    const std::string fits = record + std::string(kMaxTableLineBytes - record.size(), 'x');
    ExpectRecords(LoadTableData(WriteTempFile("fits.csv", "Sa,N,flag,note\n" + fits + "\n"),
                                TableDialect{','}, {}),
                  {{250, 1e6, 1}});
    const LoadResult longer =
        LoadTableData(WriteTempFile("longer.csv", "Sa,N,flag,note\n" + fits + "x\n1,1,1,\n"),
                      TableDialect{','}, {});
    ASSERT_FALSE(longer);
    // The good record after the long line must not rescue the file: the whole load is refused.
    EXPECT_EQ(longer.Error().kind, Kind::kLineTooLong);
    EXPECT_EQ(longer.Error().line, 2);
}

TEST(DataFileOptions, FormatsAndColumnLists) {
    EXPECT_EQ(FormatFromName("a/b.csv"), DataFileFormat::kCsv);
    EXPECT_EQ(FormatFromName("B.TSV"), DataFileFormat::kTsv);
    EXPECT_EQ(FormatFromName("data.txt"), DataFileFormat::kPlain);
    // Without a dot the name has no extension, so "csv" is an ordinary file name and plain.
    EXPECT_EQ(FormatFromName("csv"), DataFileFormat::kPlain);
    EXPECT_EQ(ParseDataFileFormat("Plain"), DataFileFormat::kPlain);
    EXPECT_EQ(ParseDataFileFormat("CSV"), DataFileFormat::kCsv);
    EXPECT_EQ(ParseDataFileFormat("xls"), std::nullopt);
    // A format given in the options beats the one the name suggests.
    EXPECT_EQ(EffectiveFormat("a.csv", {.format = DataFileFormat::kPlain}), DataFileFormat::kPlain);

    EXPECT_EQ(ParseDelimiter(";"), ';');
    // A delimiter may be given by name, in either case, or as the character itself.
    EXPECT_EQ(ParseDelimiter("Tab"), '\t');
    EXPECT_EQ(ParseDelimiter("\t"), '\t');
    EXPECT_EQ(ParseDelimiter("comma"), ',');
    // Unsupported characters and texts of more than one character give no value instead of a
    // default.
    EXPECT_EQ(ParseDelimiter("|"), std::nullopt);
    EXPECT_EQ(ParseDelimiter(";;"), std::nullopt);

    // Blanks around a name are trimmed, while those inside it and the unit in brackets stay.
    EXPECT_EQ(ParseColumnList(" Sa [MPa] ,N,flag"), (Names{"Sa [MPa]", "N", "flag"}));
    // Exactly three names are needed, none of them empty or blank, and no two alike when case is
    // ignored: "Sa,N,SA" would use one column twice.
    for (const char* bad : {"", "Sa,N", "Sa,N,flag,x", "Sa,,flag", "Sa,N, ", "Sa,N,SA"}) {
        EXPECT_EQ(ParseColumnList(bad), std::nullopt) << bad;
    }
}

}  // namespace
}  // namespace sncurve
