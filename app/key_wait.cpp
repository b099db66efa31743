#include "app/key_wait.hpp"

#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "base/ending_signals.hpp"

namespace sncurve {
namespace {

// The terminal and the settings it gets back, also from a signal that ends the wait.
struct TerminalToRestore {
    int fd;
    termios settings;

    // The ending-signal guard's cleanup; `context` is a TerminalToRestore.
    static void Restore(const void* context) {
        const auto* terminal = static_cast<const TerminalToRestore*>(context);
        ::tcsetattr(terminal->fd, TCSANOW, &terminal->settings);
    }
};

// Blocks on the terminal until one byte arrives, with canonical input, echo and
// the suspend character off; a Ctrl-Z is then a key like any other.
void WaitAtTerminal(const TerminalToRestore& terminal) {
    termios raw = terminal.settings;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    raw.c_cc[VSUSP] = _POSIX_VDISABLE;

    const EndingSignalGuard guard(TerminalToRestore::Restore, &terminal);
    if (::tcsetattr(terminal.fd, TCSANOW, &raw) == 0) {
        char key = 0;
        while (::read(terminal.fd, &key, 1) < 0 && errno == EINTR) {
        }
        TerminalToRestore::Restore(&terminal);
    }
}

}  // namespace

void WaitForKey(std::FILE* in) {
    const int fd = ::fileno(in);
    termios saved{};
    if (fd >= 0 && ::isatty(fd) && ::tcgetattr(fd, &saved) == 0) {
        const TerminalToRestore terminal{fd, saved};
        WaitAtTerminal(terminal);
    } else {
        std::getc(in);
    }
}

}  // namespace sncurve
