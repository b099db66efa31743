#pragma once

// Runs a built program for the whole-program tests: with given standard input in a directory,
// or on a pseudo-terminal of its own; and the file and process helpers those tests share.
#include <gtest/gtest.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace sncurve::testing {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The bytes of a file; empty when it cannot be read.
std::string ReadFile(const fs::path& p);

// Writes a file, creating the folders it lies in.
void WriteFile(const fs::path& p, const std::string& content);

// The lines of a text, each without its line feed; a last line without one is left out.
std::vector<std::string> Lines(const std::string& text);

// The names in a folder, sorted.
std::vector<std::string> Entries(const fs::path& dir);

// The scheduler state of a process as /proc shows it: 'S' while it sleeps on a read, 'R' while
// it runs; '?' when it cannot be read.
char ProcessState(pid_t pid);

// Whether two terminal settings agree in their modes and control characters.
bool SameSettings(const termios& a, const termios& b);

// Whether `state` holds within `limit`, sampled every few milliseconds.
template <typename Predicate>
bool Eventually(Predicate state, std::chrono::seconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!state()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The built executables of sncurve and sncurve-report.
fs::path SncurveExecutable();
fs::path ReportExecutable();

// Exit status of the program when, running as root, it could not become the unprivileged user.
constexpr int kCannotDropPrivileges = 126;

// Exit status of the program when the limit of RunOptions::noNewThreads could not be made to bind.
constexpr int kProcessLimitUnbound = 125;

// How RunProgram runs the program.
struct RunOptions {
    // The executable and its arguments.
    fs::path program = SncurveExecutable();
    std::vector<std::string> arguments = {};
    // The program is stopped when it has not ended after this time.
    std::chrono::seconds limit = std::chrono::seconds(30);
    // Standard input on a pipe instead of a file; the input must fit the pipe's buffer.
    bool inputOnPipe = false;
    // At or above 0: the files the program writes may not grow beyond this many bytes.
    long maxFileBytes = -1;
    // When the tests run as root, the program runs as the unprivileged user nobody, whose writes
    // the permission bits stop.
    bool unprivileged = false;
    // The system refuses every thread and process the program starts, as under `prlimit
    // --nproc=0`. No such limit binds root, so when the tests run as root it needs `unprivileged`.
    // AddressSanitizer's leak check, which needs a thread, is left out.
    bool noNewThreads = false;
    // When not empty, standard input is this file (such as /dev/zero) instead of the input text.
    fs::path inputFile = {};
    // Standard error goes to the output as well.
    bool captureErrors = false;
    // Standard error goes to ProgramRun::errors, apart from the output.
    bool separateErrors = false;
};

struct ProgramRun {
    bool ended = false;       // false: stopped at the time limit
    int exitStatus = -1;      // when it exited; -1 otherwise
    int signal = 0;           // when a signal ended it
    std::string output;       // its standard output (and error, when captured)
    std::string errors;       // its standard error, when kept apart
    double seconds = 0.0;     // wall-clock time
    double cpuSeconds = 0.0;  // user and system time
    long peakMemoryKb = 0;    // largest resident set
};

// Runs the program in `dir` with `input` as its standard input (by default a file, so a wait for
// a key ends at its end) and its standard output on a pipe. A file limit is set as `ulimit -f`
// sets it: a write beyond it raises SIGXFSZ unless the program ignores that signal.
ProgramRun RunProgram(const fs::path& dir, const std::string& input,
                      const RunOptions& options = {});

// The program in `dir` on a pseudo-terminal of its own, as in a console window. A program still
// running at the end of the scope (a failed check) is stopped.
class TerminalRun {
  public:
    explicit TerminalRun(const fs::path& dir, const fs::path& program = SncurveExecutable());
    ~TerminalRun();
    TerminalRun(const TerminalRun&) = delete;
    TerminalRun& operator=(const TerminalRun&) = delete;

    // Whether the terminal is open, its settings were read and the program started.
    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }

    // Types `keys` at the terminal.
    void Type(const std::string& keys) const;

    // Reads the screen until `text` appears; false when it does not within `limit`.
    bool WaitForText(const std::string& text, std::chrono::seconds limit);
    const std::string& Screen() const { return screen_; }

    // The terminal's settings now, and before the program started.
    termios Settings() const;
    const termios& SettingsBefore() const { return before_; }

    // Whether the program has not ended yet.
    bool StillRunning();
    // The signal that ended the program, 0 when it exited, -1 when it did not end within `limit`.
    int EndingSignal(std::chrono::seconds limit);
    // The program's exit status, -1 when it did not exit within `limit`.
    int ExitStatus(std::chrono::seconds limit);

  private:
    // The wait status of the ended program, -1 when it did not end within `limit`.
    int WaitStatus(std::chrono::seconds limit);

    int master_ = -1;
    int terminal_ = -1;
    pid_t pid_ = -1;
    termios before_{};
    std::string screen_;
};

}  // namespace sncurve::testing
