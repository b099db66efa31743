#pragma once

#include <chrono>
#include <cstdio>
#include <string>

#include "base/progress_count.hpp"
#include "cli/status_line.hpp"

namespace sncurve {

// The text of the progress line: `done` of `total` repetitions, the time
// since the start and, once 0 < done < total, the time left at the pace so far.
std::string ProgressText(int done, int total, std::chrono::steady_clock::duration elapsed);

// The dialogue's progress line for the steps done of `count`, of `total`
// repetitions, on `out` (nothing when nullptr): drawn at once and then redrawn
// four times a second until it goes, when it is erased.
StatusLine ProgressLine(const ProgressCount& count, int total, std::FILE* out);

}  // namespace sncurve
