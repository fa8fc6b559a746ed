// Start-up helpers give way to the screen thread: only the helper's own
// thread (and what it starts) runs lower, never the thread that started it.
#include "core/StartHelper.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

#include <gtest/gtest.h>

using namespace quenor;

namespace {

// The kernel thread id from gettid; getpriority and setpriority with PRIO_PROCESS and such an id
// act on that one thread under Linux.
id_t thisThread() {
    return static_cast<id_t>(::syscall(SYS_gettid));
}

int nicenessOfThisThread() {
    return ::getpriority(PRIO_PROCESS, thisThread());
}

}  // namespace

TEST(StartHelperTest, LowersTheHelpersOwnThreadAndWhatItStartsNeverPastTheLowest) {
    const int screenThread = nicenessOfThisThread();
    // The cases start the helper at this niceness, so the screen thread must sit low enough for
    // the lowered value to show.
    ASSERT_LE(screenThread, 5) << "the test needs room below the thread that runs it";
    struct Case {
        int helperStartsAt;
        int expected;
    };
    // From the screen thread's niceness, the helper drops by kStartHelperNiceness. From 15 it
    // stops at 19, the lowest, and at 19 it stays 19.
    for (const Case c : {Case{screenThread, screenThread + kStartHelperNiceness}, Case{15, 19}, Case{19, 19}}) {
        int helper = 0;
        int startedByHelper = 0;
        std::thread([&] {
            // Sets the helper thread's starting niceness before runAsStartHelper; raising niceness
            // needs no privilege.
            ASSERT_EQ(::setpriority(PRIO_PROCESS, thisThread(), c.helperStartsAt), 0);
            runAsStartHelper();
            helper = nicenessOfThisThread();
            // A thread created after the call picks up the helper's lowered niceness.
            std::thread([&] { startedByHelper = nicenessOfThisThread(); }).join();
        }).join();
        EXPECT_EQ(helper, c.expected) << "helper starting at " << c.helperStartsAt;
        EXPECT_EQ(startedByHelper, c.expected) << "a thread the helper started, from " << c.helperStartsAt;
        // Only the helper thread changed; the test thread keeps the niceness it started with.
        EXPECT_EQ(nicenessOfThisThread(), screenThread) << "the screen thread was lowered too";
    }
}
