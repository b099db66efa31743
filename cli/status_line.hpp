#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

namespace sncurve {

// Standard error when it is a terminal, else nullptr: where a status line may be drawn without
// mixing into redirected output.
std::FILE* ErrorTerminal();

// What a status line shows: a function of the time since the line was made; an empty text
// blanks the line.
using StatusText = std::function<std::string(std::chrono::steady_clock::duration sinceStart)>;

// While it exists, shows `text` on `out` (nothing when nullptr) as one line of a terminal,
// drawn `delay` after it was made (at once for none) and then redrawn four times a second from a
// thread of its own. Each drawing starts at the line's first column and pads with spaces over the
// longest text drawn before, so no escape sequence is needed; a text wider than the terminal is
// cut at its width. When the object goes, the line is blanked and the cursor left at its first
// column; a line never drawn leaves no byte.
class StatusLine {
  public:
    StatusLine(std::FILE* out, std::chrono::steady_clock::duration delay, StatusText text);
    StatusLine(const StatusLine&) = delete;
    StatusLine& operator=(const StatusLine&) = delete;

  private:
    std::jthread drawer_;  // stopped and joined when the object goes
};

}  // namespace sncurve
