// The ending-signal guard, each case in a child process: the cleanup runs before the signal ends
// the process, ignored signals stay ignored, a write past the file-size limit fails instead of
// ending the process, and everything acts as before once the guard is gone.
#include "base/ending_signals.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/temp_dir.hpp"

namespace sncurve {
namespace {

namespace fs = std::filesystem;

// The cleanup of these tests: removes the file named by `context`.
void RemoveMarker(const void* context) {
    ::unlink(static_cast<const char*>(context));
}

class EndingSignalGuardTest : public testing::TempDirTest {
  protected:
    EndingSignalGuardTest() : TempDirTest("sncurve_signals") {}

    // A fresh marker file whose removal shows that the cleanup ran.
    std::string Marker() const { return Write("marker", "").string(); }
};

TEST_F(EndingSignalGuardTest, CleansUpAndThenEndsTheProcessBySignal) {
    for (const int signal : kEndingSignals) {
        SCOPED_TRACE(signal);
        const std::string marker = Marker();
        EXPECT_EXIT(
            {
                const EndingSignalGuard guard(RemoveMarker, marker.c_str());
                ::raise(signal);
                std::_Exit(3);
            },
            ::testing::KilledBySignal(signal), "");
        EXPECT_FALSE(fs::exists(marker));
    }
}

TEST_F(EndingSignalGuardTest, NestedGuardsAllCleanUp) {
    const std::string outer = Write("outer", "").string();
    const std::string inner = Write("inner", "").string();
    EXPECT_EXIT(
        {
            const EndingSignalGuard first(RemoveMarker, outer.c_str());
            const EndingSignalGuard second(RemoveMarker, inner.c_str());
            ::raise(SIGINT);
            std::_Exit(3);
        },
        ::testing::KilledBySignal(SIGINT), "");
    EXPECT_FALSE(fs::exists(outer));
    EXPECT_FALSE(fs::exists(inner));
}

TEST_F(EndingSignalGuardTest, ASignalIgnoredBeforeStaysIgnored) {
    const std::string marker = Marker();
    EXPECT_EXIT(
        {
            ::signal(SIGHUP, SIG_IGN);
            const EndingSignalGuard guard(RemoveMarker, marker.c_str());
            ::raise(SIGHUP);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(fs::exists(marker));
}

TEST_F(EndingSignalGuardTest, OnceGoneTheSignalsActAsBefore) {
    const std::string marker = Marker();
    EXPECT_EXIT(
        {
            { const EndingSignalGuard guard(RemoveMarker, marker.c_str()); }
            ::raise(SIGTERM);
            std::_Exit(3);
        },
        ::testing::KilledBySignal(SIGTERM), "");
    EXPECT_TRUE(fs::exists(marker));
}

// Writes one byte to `path` under a file-size limit of 0, with the guard or without it.
void WriteBeyondTheLimit(const std::string& path, bool guarded) {
    const rlimit none{0, 0};
    if (::setrlimit(RLIMIT_FSIZE, &none) != 0) std::_Exit(4);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) std::_Exit(4);
    if (guarded) {
        const EndingSignalGuard guard(RemoveMarker, "");
        std::_Exit(::write(fd, "x", 1) < 0 && errno == EFBIG ? 0 : 5);
    }
    ::write(fd, "x", 1);
    std::_Exit(6);
}

TEST_F(EndingSignalGuardTest, AWriteBeyondTheFileSizeLimitFailsInsteadOfEndingTheProcess) {
    const std::string path = (dir_ / "big").string();
    EXPECT_EXIT(WriteBeyondTheLimit(path, true), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(WriteBeyondTheLimit(path, false), ::testing::KilledBySignal(SIGXFSZ), "");
}

}  // namespace
}  // namespace sncurve
