#include "cli/status_line.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "tests/support/program_harness.hpp"
#include "tests/support/temp_dir.hpp"

namespace sncurve {
namespace {

using namespace std::chrono_literals;
using std::chrono::steady_clock;

// The bytes a status line wrote to a file while `show` ran with the line on it.
template <typename Show>
std::string Drawn(steady_clock::duration delay, const StatusText& text, Show show) {
    const testing::TempDir dir("sncurve_status");
    const std::string path = (dir / "line").string();
    std::FILE* out = std::fopen(path.c_str(), "w");
    EXPECT_NE(out, nullptr);
    if (out == nullptr) return {};
    {
        const StatusLine line(out, delay, text);
        show(path);
    }
    std::fclose(out);
    return testing::ReadFile(path);
}

// A line that goes before its delay leaves no byte, so short runs look as they always did.
TEST(StatusLine, GoneBeforeItsDelayWritesNothing) {
    std::atomic<bool> asked{false};
    const std::string bytes = Drawn(
        10s,
        [&asked](steady_clock::duration) {
            asked = true;
            return std::string("working");
        },
        [](const std::string&) {});
    EXPECT_EQ(bytes, "");
    EXPECT_FALSE(asked);
}

// After its delay the line is drawn; an empty text blanks it over the longest text before, and
// the end blanks the next one and leaves the cursor at the first column.
TEST(StatusLine, DrawsAfterItsDelayAndBlanksBetweenTextsAndAtTheEnd) {
    std::atomic<int> phase{0};
    std::atomic<long long> firstAsked{-1};
    const char* texts[] = {"first stage", "", "next"};
    const std::string bytes = Drawn(
        300ms,
        [&](steady_clock::duration sinceStart) {
            long long unset = -1;
            firstAsked.compare_exchange_strong(
                unset, std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
            return std::string(texts[phase.load()]);
        },
        [&phase](const std::string& path) {
            for (const char* shown : {"\rfirst stage", "\r           \r", "\rnext"}) {
                EXPECT_TRUE(testing::Eventually(
                    [&] { return testing::ReadFile(path).find(shown) != std::string::npos; }, 10s))
                    << shown;
                if (phase < 2) ++phase;
            }
        });
    EXPECT_GE(firstAsked, 300);
    EXPECT_TRUE(bytes.starts_with("\rfirst stage")) << bytes;
    EXPECT_TRUE(bytes.ends_with("\rnext\r    \r")) << bytes;
}

}  // namespace
}  // namespace sncurve
