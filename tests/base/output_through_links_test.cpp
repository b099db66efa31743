#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "base/link_target.hpp"
#include "base/output_file.hpp"
#include "base/same_file.hpp"
#include "tests/support/program_harness.hpp"
#include "tests/support/temp_dir.hpp"

namespace sncurve {
namespace {

namespace fs = std::filesystem;

using testing::ReadFile;
class OutputThroughLinks : public testing::TempDirTest {
  protected:
    OutputThroughLinks() : TempDirTest("sncurve_links") {}

    void SetUp() override {
        fs::create_directory(dir_ / "sub");
        Write("real.json", "old\n");
        fs::create_symlink("real.json", dir_ / "link.json");             // relative
        fs::create_symlink(dir_ / "real.json", dir_ / "absolute.json");  // absolute
        fs::create_symlink("link.json", dir_ / "chain.json");            // a link to a link
        fs::create_symlink("../real.json", dir_ / "sub" / "up.json");    // read from its folder
        fs::create_symlink("new.json", dir_ / "dangling.json");          // to a new name
        fs::create_symlink("loop.b", dir_ / "loop.a");
        fs::create_symlink("loop.a", dir_ / "loop.b");
    }
};

TEST_F(OutputThroughLinks, FollowLinksFindsTheNameAtTheEndOfTheLastNamesLinks) {
    struct Case {
        fs::path path;
        std::optional<fs::path> name;
    };
    const Case cases[] = {
        {dir_ / "real.json", dir_ / "real.json"},
        {dir_ / "missing.json", dir_ / "missing.json"},
        {dir_ / "link.json", dir_ / "real.json"},
        {dir_ / "absolute.json", dir_ / "real.json"},
        {dir_ / "chain.json", dir_ / "real.json"},
        {dir_ / "sub" / "up.json", dir_ / "sub" / ".." / "real.json"},
        {dir_ / "dangling.json", dir_ / "new.json"},
        {"/proc/self/fd/0", std::nullopt},
        {dir_ / "loop.a", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        const LinkEnd end = FollowLinks(c.path.string());
        ASSERT_EQ(end.name.has_value(), c.name.has_value());
        if (end.name) {
            EXPECT_EQ(*end.name, c.name->string());
            EXPECT_EQ(end.descriptor, -1);
        }
    }
}

// Every link stays a link, and the file at its end gets the text, created when new.
TEST_F(OutputThroughLinks, ARegularTargetIsReplacedAndTheLinksKept) {
    for (const char* name : {"link.json", "absolute.json", "chain.json", "sub/up.json"}) {
        SCOPED_TRACE(name);
        const std::string text = std::string("through ") + name + "\n";
        ASSERT_EQ(OutputKindOf((dir_ / name).string()), OutputKind::kReplacedFile);
        EXPECT_EQ(CheckOutput((dir_ / name).string()), "");
        EXPECT_EQ(WriteOutput((dir_ / name).string(), text), "");
        EXPECT_TRUE(fs::is_symlink(dir_ / name));
        EXPECT_EQ(ReadFile(dir_ / "real.json"), text);
    }
    EXPECT_EQ(WriteOutput((dir_ / "dangling.json").string(), "new\n"), "");
    EXPECT_TRUE(fs::is_symlink(dir_ / "dangling.json"));
    EXPECT_EQ(ReadFile(dir_ / "new.json"), "new\n");
    // No temporary file stays behind in either folder.
    for (const fs::path& folder : {dir_, dir_ / "sub"}) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            EXPECT_NE(entry.path().filename().string().rfind(".sncurve-", 0), 0u) << entry.path();
        }
    }
}

// A link to a descriptor of the process open for writing, however many plain links lead to it,
// is written to that descriptor: after what was written there before, as a shell's redirection
// would have it, and nothing is renamed.
TEST_F(OutputThroughLinks, ALinkToAnOpenDescriptorIsWrittenThroughIt) {
    const int file = ::open((dir_ / "redirected.json").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(file, 0);
    int pipeEnds[2] = {-1, -1};
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const std::string toFile = "/proc/self/fd/" + std::to_string(file);
    fs::create_symlink(toFile, dir_ / "fd.link");
    fs::create_symlink("fd.link", dir_ / "chain.link");
    fs::create_symlink("/proc/self/fd/" + std::to_string(pipeEnds[1]), dir_ / "pipe.link");
    ASSERT_EQ(::write(file, "first\n", 6), 6);
    std::string expected = "first\n";
    for (const std::string& path :
         {toFile, (dir_ / "fd.link").string(), (dir_ / "chain.link").string()}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(FollowLinks(path).descriptor, file);
        EXPECT_EQ(OutputKindOf(path), OutputKind::kDescriptor);
        EXPECT_EQ(CheckOutput(path), "");
        EXPECT_EQ(WriteOutput(path, "{}\n"), "");
        expected += "{}\n";
        EXPECT_EQ(ReadFile(dir_ / "redirected.json"), expected);
    }
    EXPECT_TRUE(fs::is_symlink(dir_ / "fd.link"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "chain.link"));

    EXPECT_EQ(WriteOutput((dir_ / "pipe.link").string(), "piped\n"), "");
    char got[16] = {};
    EXPECT_EQ(::read(pipeEnds[0], got, sizeof got), 6);
    EXPECT_EQ(std::string(got), "piped\n");
    EXPECT_TRUE(fs::is_symlink(dir_ / "pipe.link"));
    ::close(file);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}

// A descriptor open only for reading is no place to write to: the file it stands for is written
// through its name, and still nothing is renamed.
TEST_F(OutputThroughLinks, ALinkToAReadOnlyDescriptorIsWrittenThroughItsFile) {
    const int file = ::open((dir_ / "real.json").c_str(), O_RDONLY);
    ASSERT_GE(file, 0);
    fs::create_symlink("/proc/self/fd/" + std::to_string(file), dir_ / "fd.link");
    const std::string path = (dir_ / "fd.link").string();
    EXPECT_EQ(FollowLinks(path).descriptor, -1);
    EXPECT_EQ(OutputKindOf(path), OutputKind::kInPlace);
    EXPECT_EQ(WriteOutput(path, "through\n"), "");
    EXPECT_EQ(ReadFile(dir_ / "real.json"), "through\n");
    EXPECT_TRUE(fs::is_symlink(dir_ / "fd.link"));
    ::close(file);
}

TEST_F(OutputThroughLinks, ALoopOfLinksIsRefusedWithTheSystemsReason) {
    EXPECT_NE(CheckOutput((dir_ / "loop.a").string()), "");
    EXPECT_NE(WriteOutput((dir_ / "loop.a").string(), "x"), "");
    EXPECT_TRUE(fs::is_symlink(dir_ / "loop.a"));
}

// Two names of one file not there yet, one of them a link, are the same file.
TEST_F(OutputThroughLinks, ALinkToANewNameIsThatName) {
    EXPECT_TRUE(IsSameFile((dir_ / "dangling.json").string(), (dir_ / "new.json").string()));
    EXPECT_FALSE(IsSameFile((dir_ / "dangling.json").string(), (dir_ / "other.json").string()));
}

}  // namespace
}  // namespace sncurve
