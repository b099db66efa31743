// Indices on several threads: each is handed out once whatever the threads asked for, an exception
// reaches the caller after every thread has ended, and a process that may start no thread does all
// the work on the calling thread.
#include "base/parallel_indices.hpp"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

namespace sncurve {
namespace {

TEST(ForEachIndexInParallel, CallsEveryIndexOnceWhateverTheThreads) {
    for (const std::size_t count : {1u, 7u, 1000u}) {
        for (const int threads : {0, 1, 2, 3, 64}) {
            SCOPED_TRACE(::testing::Message() << count << " indices, " << threads << " threads");
            std::vector<std::atomic<int>> calls(count);
            ForEachIndexInParallel(count, threads, [&](std::size_t i) { ++calls[i]; });
            for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(calls[i], 1) << i;
        }
    }
}

TEST(ForEachIndexInParallel, AnExceptionReachesTheCallerAfterEveryThreadHasEnded) {
    for (const int threads : {1, 2, 8}) {
        SCOPED_TRACE(threads);
        std::atomic<int> started{0};
        std::atomic<int> running{0};
        const auto body = [&](std::size_t i) {
            ++started;
            ++running;
            if (i == 2) {
                --running;
                throw std::runtime_error("index 2 failed");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            --running;
        };
        try {
            ForEachIndexInParallel(40, threads, body);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "index 2 failed");
        }
        EXPECT_EQ(running, 0);
        // On one thread nothing starts after the failing index; on more, far from all 40 do.
        if (threads == 1) {
            EXPECT_EQ(started, 3);
        } else {
            EXPECT_LT(started, 40);
        }
    }
}

// Exit statuses of the child that RunWhereNoThreadStarts makes.
constexpr int kPassed = 0;
constexpr int kFailed = 1;
constexpr int kNoLimit = 2;  // a thread could still start: the limit does not bind here
constexpr int kThrew = 3;

// Runs `work` in a child process whose user may have no further process or thread, as under a
// limit of processes that others already use up: the system refuses every thread it is asked to
// start. A limit binds no root, so as root the child first becomes the user nobody.
int RunWhereNoThreadStarts(const std::function<bool()>& work) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        constexpr uid_t kNobody = 65534;
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            ::_exit(kNoLimit);
        }
        const rlimit none{0, 0};
        if (::setrlimit(RLIMIT_NPROC, &none) != 0) ::_exit(kNoLimit);
        try {
            std::thread([] {}).join();
            ::_exit(kNoLimit);
        } catch (const std::system_error&) {
        }
        // Nothing may leave the child but its status: an exception would run on the copy of the
        // test program.
        try {
            ::_exit(work() ? kPassed : kFailed);
        } catch (...) {
            ::_exit(kThrew);
        }
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(ForEachIndexInParallel, WhenNoThreadStartsTheCallingThreadDoesEverything) {
    const int status = RunWhereNoThreadStarts([] {
        const std::thread::id caller = std::this_thread::get_id();
        std::vector<std::atomic<int>> calls(500);
        std::atomic<bool> onCaller{true};
        ForEachIndexInParallel(calls.size(), 8, [&](std::size_t i) {
            ++calls[i];
            if (std::this_thread::get_id() != caller) onCaller = false;
        });
        bool once = true;
        for (const std::atomic<int>& c : calls) once = once && c == 1;
        return once && onCaller;
    });
    if (status == kNoLimit) GTEST_SKIP() << "no limit of processes binds here";
    EXPECT_EQ(status, kPassed) << kThrew << ": an exception; 128 + a signal: ended by it";
}

}  // namespace
}  // namespace sncurve
