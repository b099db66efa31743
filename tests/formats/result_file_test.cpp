// The result file's name, its 43 lines with the best repetition, and the
// replacement of an earlier file only once the new one is complete.
#include "formats/result_file.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "base/replacing_file.hpp"
#include "tests/support/program_harness.hpp"
#include "tests/support/temp_dir.hpp"

namespace sncurve {
namespace {

namespace fs = std::filesystem;

// Four characters go whether or not they are an extension: "results" becomes "res" and "abcd"
// leaves nothing before the suffix. A name of fewer than four characters stays whole, as "a.b"
// does.
TEST(ResultFileName, ReplacesTheLastFourCharactersOfTheFileName) {
    struct Case {
        const char* input;
        int itMax;
        const char* name;
    };
    // The smallest int is written as a difference because 2147483648 does not fit an int, so
    // negating it would give a wider type.
    const Case cases[] = {
        {"data.txt", 500, "data_MinCompare_itMax500.txt"},
        {"tests/alloy.dat", 40, "tests/alloy_MinCompare_itMax40.txt"},
        {"results", 500, "res_MinCompare_itMax500.txt"},
        {"abcd", 1, "_MinCompare_itMax1.txt"},
        {"ab", 5, "ab_MinCompare_itMax5.txt"},
        {"a.b", 5, "a.b_MinCompare_itMax5.txt"},
        // The cut stays inside the file name: a short one beyond a folder is kept whole.
        {"sub/ab", 5, "sub/ab_MinCompare_itMax5.txt"},
        {"d/x.t", 5, "d/x.t_MinCompare_itMax5.txt"},
        {"v1.2/ab", 5, "v1.2/ab_MinCompare_itMax5.txt"},
        {"sub/abcd", 5, "sub/_MinCompare_itMax5.txt"},
        {"data.txt", 0, "data_MinCompare_itMax0.txt"},
        {"data.txt", -3, "data_MinCompare_itMax-3.txt"},
        {"data.txt", -2147483647 - 1, "data_MinCompare_itMax-2147483648.txt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResultFileName(c.input, c.itMax), c.name) << c.input << " " << c.itMax;
    }
}

// What WriteResults writes, and the best repetition it reports.
struct Written {
    // Everything written to the stream, taken by its length.
    std::string text;
    int best = 0;
};

// Runs WriteResults on a stream in memory, so the layout can be compared without a file on disk.
Written Write(const EstimationResults& results) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    Written w;
    w.best = WriteResults(out, results);
    // Closing flushes the stream and sets buffer and size to their final values, so it must come
    // before the copy. The buffer then belongs to the caller, who frees it.
    std::fclose(out);
    w.text.assign(buffer, size);
    free(buffer);
    return w;
}

// Costs 1..10 as given; the parameters of repetition r are (-r, 10r, r/4).
EstimationResults WithCosts(const std::vector<double>& costs) {
    // Repetitions and parameters are numbered from 1, while the vector starts at 0. It must hold
    // at least ten costs, as the loop reads that many.
    EstimationResults results;
    for (std::size_t r = 1; r <= 10; ++r) {
        const double d = static_cast<double>(r);
        results.repBestCost[r] = costs[r - 1];
        // The leading 0.0 fills the unused index 0; repetition 5 gets -5, 50 and 1.25 at indices 1
        // to 3.
        results.repBestPoint[r] = {0.0, -d, 10.0 * d, d / 4.0};
    }
    return results;
}

using testing::Lines;

// Compares the text byte for byte, so a change in spacing, digits or blank lines shows here.
// Repetitions 1 and 5 have close costs, 339.5213 and 339.52, which still differ in the six
// decimals printed.
TEST(WriteResults, LaysOutTheRepetitionsAndRepeatsTheBest) {
    const Written w =
        Write(WithCosts({339.5213, 340.0, 3.4e2, 1e15, 339.52, 341.0, 342.0, 343.0, 344.0, 345.0}));
    EXPECT_EQ(w.best, 5);
    std::string expected;
    const char* const costLines[] = {"3.395213e+02", "3.400000e+02", "3.400000e+02", "1.000000e+15",
                                     "3.395200e+02", "3.410000e+02", "3.420000e+02", "3.430000e+02",
                                     "3.440000e+02", "3.450000e+02"};
    const char* const paramLines[] = {"\t-1.000000e+00\t1.000000e+01\t2.500000e-01",
                                      "\t-2.000000e+00\t2.000000e+01\t5.000000e-01",
                                      "\t-3.000000e+00\t3.000000e+01\t7.500000e-01",
                                      "\t-4.000000e+00\t4.000000e+01\t1.000000e+00",
                                      "\t-5.000000e+00\t5.000000e+01\t1.250000e+00",
                                      "\t-6.000000e+00\t6.000000e+01\t1.500000e+00",
                                      "\t-7.000000e+00\t7.000000e+01\t1.750000e+00",
                                      "\t-8.000000e+00\t8.000000e+01\t2.000000e+00",
                                      "\t-9.000000e+00\t9.000000e+01\t2.250000e+00",
                                      "\t-1.000000e+01\t1.000000e+02\t2.500000e+00"};
    for (int r = 1; r <= 10; ++r) {
        // A blank line separates repetitions; there is none before the first.
        if (r > 1) expected += "\n";
        expected += "rep =\t" + std::to_string(r) + "\ncf_min =\t" + costLines[r - 1] +
                    "\nparams =" + paramLines[r - 1] + "\n";
    }
    // Index 4 is repetition 5, whose cost and parameters are repeated under the closing heading.
    expected +=
        "\nBest solution: rep =\t5\ncf_min =\t3.395200e+02\nparams =" + std::string(paramLines[4]) +
        "\n";
    EXPECT_EQ(w.text, expected);
}

// Comparisons with NaN are false, so a plain "smaller than the best so far" would keep a NaN that
// comes first. The case starting {NaN, 3, 2} demands that it gives way, and ends at repetition 3.
// With ten NaNs there is nothing to prefer and repetition 1 is reported.
TEST(WriteResults, BestRepetitionIsTheFirstOfTheStrictlySmallestCost) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::vector<double> costs;
        int best;
    };
    const std::vector<Case> cases = {
        {"all equal", {5, 5, 5, 5, 5, 5, 5, 5, 5, 5}, 1},
        {"tie goes to the lower number", {5, 4, 3, 6, 3, 7, 3, 8, 9, 9}, 3},
        {"only the last is smallest", {5, 5, 5, 5, 5, 5, 5, 5, 5, 4.999999999}, 10},
        {"a NaN never wins", {5, nan, 6, nan, 7, 8, 9, nan, 9, nan}, 1},
        {"a NaN leaves the best so far", {5, 4, nan, 4.5, nan, 6, 7, 8, 9, 9}, 2},
        {"a NaN first gives way to the smallest number", {nan, 3, 2, nan, 2, 5, 6, 7, 8, 9}, 3},
        {"every cost NaN", {nan, nan, nan, nan, nan, nan, nan, nan, nan, nan}, 1},
        {"the cap and infinity lose", {1e15, inf, 1e15, 2, 1e15, 1e15, 1e15, 1e15, 1e15, 1e15}, 4},
        {"negative costs", {-1, -2, -3, -3, 0, 0, 0, 0, 0, -2.5}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Written w = Write(WithCosts(c.costs));
        EXPECT_EQ(w.best, c.best);
        // The best repetition's lines close the file, identical to its own.
        const std::vector<std::string> lines = Lines(w.text);
        // Stops before the indexing below if lines are missing: ten blocks of three lines, nine
        // blank lines between them, one more blank line and the three closing lines make 43.
        ASSERT_EQ(lines.size(), 43u);
        // A block and the blank line after it take four lines, so repetition 3 starts at index 8.
        const std::size_t own = static_cast<std::size_t>(c.best - 1) * 4;
        EXPECT_EQ(lines[own], "rep =\t" + std::to_string(c.best));
        EXPECT_EQ(lines[40], "Best solution: rep =\t" + std::to_string(c.best));
        EXPECT_EQ(lines[41], lines[own + 1]);
        EXPECT_EQ(lines[42], lines[own + 2]);
    }
}

// Gives the tests below a directory to write in, so they can check both a target's contents and
// what else is left beside it.
class ReplacingFileTest : public testing::TempDirTest {
  protected:
    ReplacingFileTest() : TempDirTest("sncurve_replace") {}

    // Names in the directory, to see that no temporary file stays behind.
    std::vector<std::string> Entries() const { return testing::Entries(dir_); }
};

using testing::ReadFile;

// The earlier text is longer than the new one, so a file overwritten in place without being cut
// would show its old tail.
TEST_F(ReplacingFileTest, CommitReplacesAnEarlierFile) {
    const fs::path target = dir_ / "r.txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes it
    // before Open looks at the target.
    std::ofstream(target) << "earlier results, longer than the new ones\n";
    {
        std::optional<ReplacingFile> file = ReplacingFile::Open(target.string());
        ASSERT_TRUE(file);
        std::fputs("new\n", file->Stream());
        // Until the commit the earlier file is untouched.
        EXPECT_EQ(ReadFile(target), "earlier results, longer than the new ones\n");
        // The commit happens inside the block, so the checks after it also cover the destructor,
        // which must leave the committed file in place.
        ASSERT_TRUE(file->Commit());
    }
    EXPECT_EQ(ReadFile(target), "new\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{"r.txt"});
}

// The file moves out of Open and may move again: only its last owner removes or renames the
// temporary file.
TEST_F(ReplacingFileTest, AMovedFileIsCommittedByItsNewOwner) {
    const fs::path target = dir_ / "r.txt";
    std::optional<ReplacingFile> first = ReplacingFile::Open(target.string());
    ASSERT_TRUE(first);
    ReplacingFile second = std::move(*first);
    // Destroys the object moved from. Had it kept its hold on the temporary file, that file would
    // be gone before the new owner writes and commits.
    first.reset();
    std::fputs("moved\n", second.Stream());
    ASSERT_TRUE(second.Commit());
    EXPECT_EQ(ReadFile(target), "moved\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{"r.txt"});
}

TEST_F(ReplacingFileTest, AnUncommittedFileLeavesNothingBehind) {
    const fs::path earlier = dir_ / "earlier.txt";
    std::ofstream(earlier) << "kept\n";
    // One target exists and the other does not. In both cases the file object dies at the end of
    // the pass without a commit.
    for (const fs::path& target : {earlier, dir_ / "new.txt"}) {
        // CanOpen is a mere probe: the listing at the end shows that it creates no "new.txt" and
        // leaves no temporary file.
        EXPECT_TRUE(ReplacingFile::CanOpen(target.string()));
        std::optional<ReplacingFile> file = ReplacingFile::Open(target.string());
        ASSERT_TRUE(file);
        std::fputs("half written", file->Stream());
    }
    EXPECT_EQ(ReadFile(earlier), "kept\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{"earlier.txt"});
}

// The dialogue's result file, named after the data, may be a link: the file it leads to is
// replaced and the link stays; a link to an open descriptor is no file to replace.
TEST_F(ReplacingFileTest, ALinkedTargetIsReplacedAndTheLinkKept) {
    std::ofstream(dir_ / "real.txt") << "earlier\n";
    // The relative link is resolved from the directory that holds it, not from the working
    // directory.
    fs::create_symlink("real.txt", dir_ / "r.txt");
    std::optional<ReplacingFile> file = ReplacingFile::Open((dir_ / "r.txt").string());
    ASSERT_TRUE(file);
    std::fputs("new\n", file->Stream());
    ASSERT_TRUE(file->Commit());
    // Renaming the temporary file onto the link's own name would have turned the link into a plain
    // file and left "real.txt" with its earlier text.
    EXPECT_TRUE(fs::is_symlink(dir_ / "r.txt"));
    EXPECT_EQ(ReadFile(dir_ / "real.txt"), "new\n");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"r.txt", "real.txt"}));

    // Descriptor 1 is standard output, whatever it is connected to when the tests run.
    fs::create_symlink("/proc/self/fd/1", dir_ / "out.txt");
    EXPECT_FALSE(ReplacingFile::CanOpen((dir_ / "out.txt").string()));
    EXPECT_TRUE(fs::is_symlink(dir_ / "out.txt"));
}

TEST_F(ReplacingFileTest, TargetsThatCannotBeWrittenFailToOpen) {
    fs::create_directory(dir_ / "folder");
    // Longer than the 255 bytes that common Linux file systems allow for one name.
    const std::string tooLong(300, 'x');
    // The three failures differ: the parent directory is missing, the target is itself a
    // directory, and the name is too long.
    for (const fs::path& target : {dir_ / "missing" / "r.txt", dir_ / "folder", dir_ / tooLong}) {
        SCOPED_TRACE(target.string());
        EXPECT_FALSE(ReplacingFile::CanOpen(target.string()));
    }
    // The failed probes must not leave temporary files or create the missing parent.
    EXPECT_EQ(Entries(), std::vector<std::string>{"folder"});
}

}  // namespace
}  // namespace sncurve
