#pragma once

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace sncurve {

// The text of the progress line: `done` of `total` repetitions, the time
// since the start and, once 0 < done < total, the time left at the pace so far.
std::string ProgressText(int done, int total, std::chrono::steady_clock::duration elapsed);

// Standard error when it is a terminal, else nullptr: where a progress line
// may be drawn without mixing into redirected output.
std::FILE* ErrorTerminal();

// While it exists, shows on `out` (nothing when nullptr) a progress line for
// `done` of `total` repetitions, drawn at once and then redrawn four times a
// second from a thread of its own; the line is erased when the object goes.
class ProgressLine {
  public:
    ProgressLine(const std::atomic<int>& done, int total, std::FILE* out);
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

  private:
    std::jthread drawer_;  // stopped and joined when the object goes
};

}  // namespace sncurve
