#include "app/key_wait.hpp"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>

namespace sncurve {
namespace {

// Terminal settings to restore when a signal ends the process during the wait.
int gTerminal = -1;
termios gSavedSettings{};

constexpr std::array<int, 4> kEndingSignals = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

extern "C" void RestoreAndRaise(int signalNumber) {
    ::tcsetattr(gTerminal, TCSANOW, &gSavedSettings);
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    ::sigemptyset(&standard.sa_mask);
    ::sigaction(signalNumber, &standard, nullptr);
    ::raise(signalNumber);
}

// Drops what is left of the line that held the last answer. At a terminal the
// whole line has already arrived when its answer was read, so this never
// waits there.
void DropRestOfLine(std::FILE* in) {
    int c = std::getc(in);
    while (c != EOF && c != '\n') c = std::getc(in);
}

// Blocks on the terminal until one byte arrives, with canonical input, echo and
// the suspend character off; a Ctrl-Z is then a key like any other.
void WaitAtTerminal(int fd, const termios& saved) {
    termios raw = saved;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    raw.c_cc[VSUSP] = _POSIX_VDISABLE;

    gTerminal = fd;
    gSavedSettings = saved;
    std::array<struct sigaction, kEndingSignals.size()> previous{};
    struct sigaction restore {};
    restore.sa_handler = RestoreAndRaise;
    ::sigemptyset(&restore.sa_mask);
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        ::sigaction(kEndingSignals[i], &restore, &previous[i]);
        // A signal the program was started to ignore (nohup) stays ignored.
        if (previous[i].sa_handler == SIG_IGN) {
            ::sigaction(kEndingSignals[i], &previous[i], nullptr);
        }
    }

    if (::tcsetattr(fd, TCSANOW, &raw) == 0) {
        char key = 0;
        while (::read(fd, &key, 1) < 0 && errno == EINTR) {
        }
        ::tcsetattr(fd, TCSANOW, &saved);
    }

    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        ::sigaction(kEndingSignals[i], &previous[i], nullptr);
    }
}

}  // namespace

void WaitForKey(std::FILE* in) {
    DropRestOfLine(in);
    const int fd = ::fileno(in);
    termios saved{};
    if (fd >= 0 && ::isatty(fd) && ::tcgetattr(fd, &saved) == 0) {
        WaitAtTerminal(fd, saved);
    } else {
        std::getc(in);
    }
}

}  // namespace sncurve
