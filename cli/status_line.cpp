#include "cli/status_line.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <utility>

namespace sncurve {
namespace {

using std::chrono::steady_clock;

constexpr auto kRedrawInterval = std::chrono::milliseconds(250);

// The columns of the terminal at `out`, less one so the cursor never wraps; 0 when unknown.
std::size_t UsableColumns(std::FILE* out) {
    winsize size{};
    if (::ioctl(::fileno(out), TIOCGWINSZ, &size) != 0 || size.ws_col < 2) return 0;
    return static_cast<std::size_t>(size.ws_col) - 1;
}

// Writes `text` from the line's first column, padded with spaces to `width`.
void WriteLine(std::FILE* out, const std::string& text, std::size_t width) {
    std::string bytes = "\r";
    bytes += text;
    bytes.append(width - text.size(), ' ');
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fflush(out);
}

// Blanks the `width` columns drawn and leaves the cursor at the line's first column.
void BlankLine(std::FILE* out, std::size_t width) {
    WriteLine(out, "", width);
    std::fputc('\r', out);
    std::fflush(out);
}

// Waits for `delay`, then draws the line until a stop is requested, then blanks it.
void DrawUntilStopped(std::stop_token stop, std::FILE* out, steady_clock::duration delay,
                      const StatusText& text) {
    const auto start = steady_clock::now();
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    const auto stopped = [&stop] { return stop.stop_requested(); };
    if (delay > steady_clock::duration::zero() && wake.wait_for(lock, stop, delay, stopped)) return;
    std::size_t drawn = 0;  // columns drawn since the line was last blank
    do {
        std::string shown = text(steady_clock::now() - start);
        if (const std::size_t columns = UsableColumns(out); columns > 0 && shown.size() > columns) {
            shown.resize(columns);
        }
        if (shown.empty()) {
            if (drawn > 0) BlankLine(out, drawn);
            drawn = 0;
        } else {
            drawn = std::max(drawn, shown.size());
            WriteLine(out, shown, drawn);
        }
    } while (!wake.wait_for(lock, stop, kRedrawInterval, stopped));
    if (drawn > 0) BlankLine(out, drawn);
}

}  // namespace

std::FILE* ErrorTerminal() {
    return ::isatty(STDERR_FILENO) == 1 ? stderr : nullptr;
}

StatusLine::StatusLine(std::FILE* out, steady_clock::duration delay, StatusText text) {
    if (out == nullptr) return;
    drawer_ = std::jthread([out, delay, text = std::move(text)](std::stop_token stop) {
        DrawUntilStopped(std::move(stop), out, delay, text);
    });
}

}  // namespace sncurve
