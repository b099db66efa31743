#include "cli/run_progress.hpp"

#include "base/text_format.hpp"
#include "cli/pipeline_text.hpp"

namespace sncurve {
namespace {

using std::chrono::steady_clock;

// `text` with minutes and seconds of `d`, whole seconds rounded down.
std::string MinutesSeconds(const char* text, steady_clock::duration d) {
    const long long seconds = std::chrono::duration_cast<std::chrono::seconds>(d).count();
    return FormatText(text, seconds / 60, seconds % 60);
}

}  // namespace

std::string RunProgressText(const ProgressState& state, steady_clock::time_point now) {
    std::string text;
    switch (state.stage) {
        case ProgressStage::kNone:
            return {};
        case ProgressStage::kRepetitions:
            text = FormatText(text::kStageRepetitions, state.done, state.steps);
            break;
        case ProgressStage::kModelFits:
            text = FormatText(text::kStageModelFits, state.done, state.steps);
            break;
        case ProgressStage::kReplicates:
            text = FormatText(text::kStageReplicates, state.steps - state.done, state.steps);
            break;
        case ProgressStage::kBounds:
            text = FormatText(text::kStageBounds, state.done, state.steps);
            break;
    }
    const steady_clock::duration elapsed = now - state.began;
    if (state.done > 0 && state.done < state.steps) {
        return text +
               MinutesSeconds(text::kStageLeft, elapsed * (state.steps - state.done) / state.done);
    }
    return text + MinutesSeconds(text::kStageElapsed, elapsed);
}

StatusLine RunProgressLine(const ProgressCount& count, std::FILE* out) {
    return StatusLine(out, kProgressDelay, [&count](steady_clock::duration) {
        return RunProgressText(count.Read(), steady_clock::now());
    });
}

}  // namespace sncurve
