#include "app/progress_line.hpp"

#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <stop_token>
#include <utility>

#include "app/console_text.hpp"
#include "base/text_format.hpp"

namespace sncurve {
namespace {

using std::chrono::steady_clock;

constexpr auto kRedrawInterval = std::chrono::milliseconds(250);

// Minutes and seconds, whole seconds rounded down.
struct MinutesSeconds {
    long long minutes;
    long long seconds;
};

MinutesSeconds Split(steady_clock::duration d) {
    const long long total = std::chrono::duration_cast<std::chrono::seconds>(d).count();
    return {total / 60, total % 60};
}

// Writes `text` from the line's first column, padded with spaces to `width`.
void WriteLine(std::FILE* out, const std::string& text, std::size_t width) {
    std::string bytes = "\r";
    bytes += text;
    bytes.append(width - text.size(), ' ');
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fflush(out);
}

// Draws the line until a stop is requested, then erases it. Each drawing
// starts at the line's first column and pads with spaces over the longest
// text drawn before, so no escape sequence is needed.
void DrawUntilStopped(std::stop_token stop, const std::atomic<int>& done, int total,
                      std::FILE* out) {
    const auto start = steady_clock::now();
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    std::size_t longest = 0;
    do {
        const std::string text = ProgressText(done.load(), total, steady_clock::now() - start);
        longest = std::max(longest, text.size());
        WriteLine(out, text, longest);
    } while (!wake.wait_for(lock, stop, kRedrawInterval, [&] { return stop.stop_requested(); }));
    // Blanks the line and leaves the cursor at its first column.
    WriteLine(out, "", longest);
    std::fputc('\r', out);
    std::fflush(out);
}

}  // namespace

std::string ProgressText(int done, int total, steady_clock::duration elapsed) {
    const MinutesSeconds spent = Split(elapsed);
    std::string text = FormatText(text::kProgress, done, total, spent.minutes, spent.seconds);
    if (done > 0 && done < total) {
        const MinutesSeconds left = Split(elapsed * (total - done) / done);
        text += FormatText(text::kProgressLeft, left.minutes, left.seconds);
    }
    return text;
}

std::FILE* ErrorTerminal() {
    return ::isatty(STDERR_FILENO) == 1 ? stderr : nullptr;
}

ProgressLine::ProgressLine(const std::atomic<int>& done, int total, std::FILE* out) {
    if (out == nullptr) return;
    drawer_ = std::jthread([&done, total, out](std::stop_token stop) {
        DrawUntilStopped(std::move(stop), done, total, out);
    });
}

}  // namespace sncurve
