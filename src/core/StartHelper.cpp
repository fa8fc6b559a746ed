#include "core/StartHelper.h"

#include <algorithm>
#include <cerrno>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace quenor {

void runAsStartHelper() {
    // With a thread id, the priority calls act on that one thread.
    const auto thread = static_cast<id_t>(::syscall(SYS_gettid));
    errno = 0;
    const int niceness = ::getpriority(PRIO_PROCESS, thread);
    if (niceness == -1 && errno != 0) return;
    constexpr int kLowest = 19;
    ::setpriority(PRIO_PROCESS, thread, std::min(niceness + kStartHelperNiceness, kLowest));
}

}  // namespace quenor
