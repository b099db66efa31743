#pragma once

#include <chrono>
#include <cstdio>
#include <string>

#include "base/progress_count.hpp"
#include "cli/status_line.hpp"

namespace sncurve {

// How long a run goes before its progress line shows, so that short runs look as they always did.
inline constexpr std::chrono::seconds kProgressDelay{2};

// The progress line of a run at `state`, `now` being the time: the steps of the stage done (of
// the bootstrap: the replicates to go, and the option that sets their number), then the time
// since the stage began or, once a step is done, the time left at the pace so far. Empty between
// stages.
std::string RunProgressText(const ProgressState& state, std::chrono::steady_clock::time_point now);

// The progress line of the stage `count` is in, on `out` (nothing when nullptr), from
// kProgressDelay after it is made until it goes.
StatusLine RunProgressLine(const ProgressCount& count, std::FILE* out);

}  // namespace sncurve
