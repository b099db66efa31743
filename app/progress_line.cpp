/*
 * Builds the progress text from a count and the elapsed time, and wraps it in a callback that
 * StatusLine uses to get the current text.
 */
#include "app/progress_line.hpp"

#include "app/console_text.hpp"
#include "base/text_format.hpp"

namespace sncurve {
namespace {

using std::chrono::steady_clock;

// Minutes and seconds, whole seconds rounded down.
struct MinutesSeconds {
    long long minutes;
    long long seconds;
};

MinutesSeconds Split(steady_clock::duration d) {
    const long long total = std::chrono::duration_cast<std::chrono::seconds>(d).count();
    return {total / 60, total % 60};
}

}  // namespace

std::string ProgressText(int done, int total, steady_clock::duration elapsed) {
    const MinutesSeconds spent = Split(elapsed);
    std::string text = FormatText(text::kProgress, done, total, spent.minutes, spent.seconds);
    // Before the first finished repetition there is no pace to extrapolate and the division would
    // be by zero; after the last one nothing is left.
    if (done > 0 && done < total) {
        // With 3 of 10 done in 90 s, 90 * 7 / 3 = 210 s are left, shown as 3:30.
        const MinutesSeconds left = Split(elapsed * (total - done) / done);
        text += FormatText(text::kProgressLeft, left.minutes, left.seconds);
    }
    return text;
}

StatusLine ProgressLine(const ProgressCount& count, int total, std::FILE* out) {
    // The callback holds `count` by reference, so the count must outlive the returned line.
    return StatusLine(out, steady_clock::duration::zero(),
                      [&count, total](steady_clock::duration elapsed) {
                          return ProgressText(count.Read().done, total, elapsed);
                      });
}

}  // namespace sncurve
