#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/console_text.hpp"
#include "base/text_format.hpp"
#include "cli/load_error_text.hpp"
#include "formats/data_loader.hpp"
#include "tests/support/temp_dir.hpp"

namespace sncurve {
namespace {

namespace fs = std::filesystem;
constexpr double kInf = std::numeric_limits<double>::infinity();

// The console message of a failed load; empty when it succeeded.
std::string Message(const LoadResult& result) {
    return result ? std::string() : LoadErrorText(result.Error(), text::kOpenFailure);
}

// A fresh directory for the fixtures of one test, removed afterwards.
class LoaderTest : public testing::TempDirTest {
  protected:
    LoaderTest() : TempDirTest("sncurve_loader") {}
};

void ExpectRecords(const LoadResult& result, const DataTable& expected) {
    ASSERT_TRUE(result) << Message(result);
    ASSERT_EQ(result->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const TestRecord& got = (*result)[i];
        EXPECT_EQ(got.Sa, expected[i].Sa) << "record " << i + 1;
        EXPECT_EQ(got.N, expected[i].N) << "record " << i + 1;
        EXPECT_EQ(got.flag, expected[i].flag) << "record " << i + 1;
    }
}

TEST_F(LoaderTest, ValidLayoutsAndTrailingRecordRule) {
    struct Case {
        const char* name;
        std::string content;
        DataTable expected;
    };
    const std::vector<Case> cases = {
        {"final LF",
         "200 1e5 1\n150 2e6 1\n100 1e7 0\n",
         {{200, 1e5, 1}, {150, 2e6, 1}, {100, 1e7, 0}}},
        {"no final LF",
         "200 1e5 1\n150 2e6 1\n100 1e7 0",
         {{200, 1e5, 1}, {150, 2e6, 1}, {100, 1e7, 0}}},
        {"several final LF", "200 1e5 1\n150 2e6 1\n\n\n \t\n", {{200, 1e5, 1}, {150, 2e6, 1}}},
        // Identical last two records are two genuine tests, whatever follows them.
        {"equal last two, LF",
         "200 1e5 1\n150 2e6 1\n150 2e6 1\n",
         {{200, 1e5, 1}, {150, 2e6, 1}, {150, 2e6, 1}}},
        {"equal last two, no LF",
         "200 1e5 1\n150 2e6 1\n150 2e6 1",
         {{200, 1e5, 1}, {150, 2e6, 1}, {150, 2e6, 1}}},
        // Three zeros are a terminator only as the tail itself; with a LF after them the tail is
        // the spurious repeat, and the zeros then fail the domain check (see the bad-input table).
        {"zeros at end, no LF", "200 1e5 1\n150 2e6 1\n0 0 0", {{200, 1e5, 1}, {150, 2e6, 1}}},
        {"zero-like tail", "200 1e5 1\n0.0 -0 0e3", {{200, 1e5, 1}}},
        {"one record, LF", "150 2e6 1\n", {{150, 2e6, 1}}},
        {"one record, no LF", "150 2e6 1", {{150, 2e6, 1}}},
        {"blank lines and tabs",
         "\n\n200\t\t1e5 1\n\n  150 2e6\t1  \n",
         {{200, 1e5, 1}, {150, 2e6, 1}}},
        {"CRLF", "200 1e5 1\r\n150 2e6 1\r\n", {{200, 1e5, 1}, {150, 2e6, 1}}},
        {"CRLF no final", "200 1e5 1\r\n150 2e6 1", {{200, 1e5, 1}, {150, 2e6, 1}}},
        {"six numbers on one line", "200 1e5 1 150 2e6 1\n", {{200, 1e5, 1}, {150, 2e6, 1}}},
        {"numbers spread over lines", "200\n1e5\n1 150\n2e6 1", {{200, 1e5, 1}, {150, 2e6, 1}}},
        {"number forms", "1.5e2 +2E+06 1\n150. 2000000 -1\n", {{150, 2e6, 1}, {150, 2e6, -1}}},
        // Only the tail is examined: repeats and zeros-like rows earlier stay.
        {"repeat in the middle",
         "150 2e6 1\n150 2e6 1\n200 1e5 0\n",
         {{150, 2e6, 1}, {150, 2e6, 1}, {200, 1e5, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRecords(LoadTestData(Write("data.txt", c.content).string()), c.expected);
    }
}

TEST_F(LoaderTest, BadInputIsRefusedWithItsMessage) {
    struct Case {
        const char* name;
        std::string content;
        std::string expected;  // message with PATH standing for the file name
    };
    const std::string p = "PATH";
    const std::vector<Case> cases = {
        {"empty", "", FormatText(text::kNoNumbers, "PATH")},
        {"whitespace only", " \n\t\r\n", FormatText(text::kNoNumbers, "PATH")},
        {"one number", "150", FormatText(text::kIncompleteRecord, "PATH", 1, 1)},
        {"two numbers, LF", "150 2e6\n", FormatText(text::kIncompleteRecord, "PATH", 1, 2)},
        {"incomplete last record", "200 1e5 1\n150 2e6 1\n100 1e7",
         FormatText(text::kIncompleteRecord, "PATH", 3, 2)},
        {"incomplete last record, LF", "200 1e5 1\n100\n",
         FormatText(text::kIncompleteRecord, "PATH", 2, 1)},
        {"header line", "Sa N flag\n200 1e5 1\n",
         FormatText(text::kNotANumber, "PATH", 1, 1, "Sa")},
        {"decimal comma", "200 1e5 1\n150,5 2e6 1\n",
         FormatText(text::kNotANumber, "PATH", 2, 2, ",5")},
        {"stray letter", "200 1e5 1\n150 2e6 x1\n",
         FormatText(text::kNotANumber, "PATH", 2, 3, "x1")},
        {"UTF-8 byte-order mark",
         "\xEF\xBB\xBF"
         "200 1e5 1\n",
         FormatText(text::kNotANumber, "PATH", 1, 1, "\\xEF\\xBB\\xBF200")},
        {"long text is cut", "200 1e5 1 abcdefghijklmnopqrstuvwxyz\n",
         FormatText(text::kNotANumber, "PATH", 2, 1, "abcdefghijklmnopqrst")},
        {"zeros at end, LF", "200 1e5 1\n0 0 0\n",
         FormatText(text::kRecordOutOfDomain, "PATH", 2, 0.0, 0.0, 0.0)},
        {"Sa negative", "200 1e5 1\n-150 2e6 1\n",
         FormatText(text::kRecordOutOfDomain, "PATH", 2, -150.0, 2e6, 1.0)},
        {"Sa zero", "0 1e5 1\n150 2e6 1\n",
         FormatText(text::kRecordOutOfDomain, "PATH", 1, 0.0, 1e5, 1.0)},
        {"N zero", "200 0 1\n150 2e6 1\n",
         FormatText(text::kRecordOutOfDomain, "PATH", 1, 200.0, 0.0, 1.0)},
        {"N beyond the largest double", "200 1e5 1\n150 1e999 1",
         FormatText(text::kRecordOutOfDomain, "PATH", 2, 150.0, kInf, 1.0)},
        // Decimal numbers only: the other forms the C library reads are refused as they stand.
        {"Sa nan", "nan 1e5 1\n", FormatText(text::kNotANumber, "PATH", 1, 1, "nan")},
        {"N inf", "200 1e5 1\n150 inf 1", FormatText(text::kNotANumber, "PATH", 2, 2, "inf")},
        {"flag -inf", "200 1e5 -inf\n", FormatText(text::kNotANumber, "PATH", 1, 3, "-inf")},
        {"flag nan", "200 1e5 1\n150 2e6 NaN(7)",
         FormatText(text::kNotANumber, "PATH", 2, 3, "NaN(7)")},
        {"hexadecimal Sa", "0x1p3 1e5 1\n", FormatText(text::kNotANumber, "PATH", 1, 1, "0x1p3")},
        {"hexadecimal N", "200 1e5 1\n150 -0X1P20 1\n",
         FormatText(text::kNotANumber, "PATH", 2, 2, "-0X1P20")},
        // UTF-16 is named as such, with or without a byte-order mark, instead of shown as bytes.
        {"UTF-16 LE with mark",
         std::string("\xFF\xFE"
                     "2\0"
                     "0\0"
                     "0\0"
                     " \0"
                     "1\0",
                     12),
         FormatText(text::kUtf16, "PATH")},
        {"UTF-16 BE with mark",
         std::string("\xFE\xFF"
                     "\0"
                     "2"
                     "\0"
                     "0",
                     6),
         FormatText(text::kUtf16, "PATH")},
        {"UTF-16 LE without mark",
         std::string("2\0"
                     "0\0"
                     "0\0"
                     " \0"
                     "1\0",
                     10),
         FormatText(text::kUtf16, "PATH")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write("data.txt", c.content).string();
        const LoadResult result = LoadTestData(path);
        EXPECT_FALSE(result);
        std::string expected = c.expected;
        expected.replace(expected.find(p), p.size(), path);
        EXPECT_EQ(Message(result), expected);
    }
}

TEST_F(LoaderTest, FileThatCannotBeOpenedOrRead) {
    const std::string missing = (dir_ / "missing.txt").string();
    const LoadResult notOpened = LoadTestData(missing);
    EXPECT_FALSE(notOpened);
    EXPECT_EQ(Message(notOpened), FormatText(text::kOpenFailure, missing.c_str()));

    // A directory opens on Linux, but every read fails.
    const std::string directory = dir_.string();
    const LoadResult notRead = LoadTestData(directory);
    EXPECT_FALSE(notRead);
    EXPECT_EQ(Message(notRead),
              FormatText(text::kReadFailure, directory.c_str(), std::strerror(EISDIR)));
}

TEST(LoaderStream, ReadsAStreamThatCannotSeek) {
    // The loader's stream form must not rely on seeking: a pipe holds a bad token, and the
    // excerpt of a number in another form keeps what the scan read of it.
    const std::pair<std::string, std::string> cases[] = {
        {"200 1e5 1\nSa\n", FormatText(text::kNotANumber, "pipe", 2, 1, "Sa")},
        {"200 1e5 1\n150 -0x1p3 1\n", FormatText(text::kNotANumber, "pipe", 2, 2, "-0x1p3")},
    };
    for (const auto& [content, message] : cases) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        ASSERT_EQ(write(fds[1], content.data(), content.size()),
                  static_cast<ssize_t>(content.size()));
        close(fds[1]);
        std::FILE* in = fdopen(fds[0], "r");
        ASSERT_NE(in, nullptr);
        const LoadResult result = LoadTestData(in, "pipe");
        std::fclose(in);
        EXPECT_FALSE(result);
        EXPECT_EQ(Message(result), message);
    }
}

// A string read through a stream whose seeks are counted: ftell is one seek.
struct CountedSource {
    std::string text;
    std::size_t at = 0;
    int seeks = 0;
};

ssize_t ReadCounted(void* cookie, char* out, std::size_t size) {
    auto& source = *static_cast<CountedSource*>(cookie);
    const std::size_t n = std::min(size, source.text.size() - source.at);
    std::memcpy(out, source.text.data() + source.at, n);
    source.at += n;
    return static_cast<ssize_t>(n);
}

int SeekCounted(void* cookie, off64_t* offset, int whence) {
    auto& source = *static_cast<CountedSource*>(cookie);
    ++source.seeks;
    const off64_t base = whence == SEEK_SET   ? 0
                         : whence == SEEK_CUR ? static_cast<off64_t>(source.at)
                                              : static_cast<off64_t>(source.text.size());
    const off64_t target = base + *offset;
    if (target < 0 || target > static_cast<off64_t>(source.text.size())) return -1;
    source.at = static_cast<std::size_t>(target);
    *offset = target;
    return 0;
}

// Loads `text` through a counted stream after reading `skip` bytes of it.
LoadResult LoadCounted(CountedSource& source, std::size_t skip = 0) {
    std::FILE* in = fopencookie(&source, "r", {ReadCounted, nullptr, SeekCounted, nullptr});
    if (in == nullptr) return Failure{LoadError{}};
    for (std::size_t k = 0; k < skip; ++k) std::fgetc(in);
    LoadResult result = LoadTestData(in, "counted");
    std::fclose(in);
    return result;
}

TEST(LoaderStream, AsksTheStreamsPositionOnceNotPerNumber) {
    CountedSource source;
    for (int i = 0; i < 1000; ++i) source.text += "200 1e5 1\n";
    const LoadResult result = LoadCounted(source);
    ASSERT_TRUE(result) << Message(result);
    EXPECT_EQ(result->size(), 1000U);
    EXPECT_LE(source.seeks, 2);
}

TEST(LoaderStream, ShowsTheTokenThatIsNoNumberWhereverItStands) {
    // The position of a bad token is counted from the numbers before it: every form of number
    // and of white space must count exactly, or the excerpt shows a neighbour's text.
    struct Case {
        const char* name;
        std::string text;
        std::size_t skip;  // bytes read from the stream before the load
        int record;
        int number;
        const char* excerpt;
    };
    const Case cases[] = {
        {"spaces, tabs and CRLF", "  200\t1e5   1\r\n\r\n150 2e6 1\r\n\t 100 bad 0\r\n", 0, 3, 2,
         "bad"},
        {"every number form", "1.5e2 +2E+06 -1\n.5 8 7e0\n-0 150. 7 8e-3 zz", 0, 4, 2, "zz"},
        // glibc reads "1e+" as the number 1; the count must include the text it took.
        {"a partial exponent", "200 1e5 1\n150 1e+x 1\n", 0, 2, 3, "x"},
        // A failed conversion took the sign: the excerpt starts before it.
        {"a sign before text", "200 1e5 1\n150 +x 1\n", 0, 2, 2, "+x"},
        {"a sign alone", "200 1e5 1 -\n", 0, 2, 1, "-"},
        {"a stream already read into", "skip me\n200 1e5 1\n150 oops 1\n", 8, 2, 2, "oops"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountedSource source{c.text};
        const LoadResult result = LoadCounted(source, c.skip);
        EXPECT_EQ(Message(result),
                  FormatText(text::kNotANumber, "counted", c.record, c.number, c.excerpt));
    }

    // Many records of varied spacing and length before the bad token.
    std::mt19937 engine(7);
    const char* const numbers[] = {"1", "250", "1.5e5", "+2E+06", "0.000125", "3e-2", "1e300"};
    const char* const gaps[] = {" ", "\t", "\n", "\r\n", "   ", " \n\n\t"};
    CountedSource source;
    const int count = 3 * 2000 + 2;
    for (int k = 0; k < count; ++k) {
        source.text += numbers[engine() % std::size(numbers)];
        source.text += gaps[engine() % std::size(gaps)];
    }
    source.text += "x2 9 9\n";
    const LoadResult result = LoadCounted(source);
    EXPECT_EQ(Message(result), FormatText(text::kNotANumber, "counted", 2001, 3, "x2"));
}

TEST(LoaderExample, LoadsTheSyntheticDataSet) {
    const char* root = std::getenv("SNCURVE_SOURCE_DIR");
    ASSERT_NE(root, nullptr);
    const LoadResult result =
        LoadTestData((fs::path(root) / "examples" / "synthetic.txt").string());
    ASSERT_TRUE(result) << Message(result);
    ASSERT_EQ(result->size(), 30U);
    int runOuts = 0;
    for (std::size_t i = 0; i < result->size(); ++i) {
        const TestRecord& row = (*result)[i];
        if (row.flag != 1.0) {
            ++runOuts;
            EXPECT_EQ(row.N, 1e7) << "record " << i + 1;
        }
    }
    EXPECT_EQ(runOuts, 3);
}

}  // namespace
}  // namespace sncurve
