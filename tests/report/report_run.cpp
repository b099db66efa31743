/*
 * Starts the report program as a child process, gathers its standard output and standard error
 * through two pipes, and returns both texts with the exit status and the times. The parent reads
 * until both pipes have ended and only then waits for the child, so a child blocked on a full pipe
 * is never waited for.
 */
#include "tests/report/report_run.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>

namespace sncurve::testing {

ReportRun RunReport(const std::vector<std::string>& args, long maxFileBytes) {
    ReportRun run;
    int out[2];
    int err[2];
    // The flag closes the original pipe ends at execv, while the copies that dup2 puts on 1 and 2
    // do not carry it and stay open.
    if (::pipe2(out, O_CLOEXEC) != 0) return run;
    if (::pipe2(err, O_CLOEXEC) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return run;
    }
    std::vector<char*> argv;
    std::string program = SNCURVE_REPORT_EXE;
    argv.push_back(program.data());
    // argv points into the buffers of these strings, so they must neither change nor go away
    // before execv.
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::dup2(out[1], 1) < 0 || ::dup2(err[1], 2) < 0) ::_exit(127);
        if (maxFileBytes >= 0) {
            // A write beyond the limit then fails with EFBIG instead of ending the process.
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{static_cast<rlim_t>(maxFileBytes),
                               static_cast<rlim_t>(maxFileBytes)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    // Both pipes are drained together, so a program that fills one cannot stall on it.
    std::array<pollfd, 2> fds = {pollfd{out[0], POLLIN, 0}, pollfd{err[0], POLLIN, 0}};
    std::array<std::string*, 2> sinks = {&run.out, &run.err};
    // Counts the pipes still to be read. After a failed fork it is 0, so the loop is skipped and
    // status stays -1.
    int open = pid > 0 ? 2 : 0;
    char buffer[65536];
    while (open > 0 && ::poll(fds.data(), fds.size(), -1) > 0) {
        for (std::size_t i = 0; i < fds.size(); ++i) {
            // A hang-up without POLLIN must also lead to a read, since that is how the end of a
            // pipe is noticed.
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(got));
            } else {
                ::close(fds[i].fd);
                // poll ignores negative descriptors, so the other pipe can be drained alone.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (const pollfd& f : fds) {
        if (f.fd >= 0) ::close(f.fd);
    }
    int status = 0;
    rusage usage{};
    // A child ended by a signal keeps status -1; a failed dup2 or execv shows as 127.
    if (pid > 0 && ::wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status)) {
        run.status = WEXITSTATUS(status);
    }
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return run;
}

}  // namespace sncurve::testing
