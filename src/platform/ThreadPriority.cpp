#include "platform/ThreadPriority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

void LowerThisThreadPriority() {
    // On Linux the nice value belongs to each thread: this thread's id, not the
    // process's, so the UI thread keeps its own. A failure leaves the thread as it was.
    const auto thread = id_t(syscall(SYS_gettid));
    const int now = getpriority(PRIO_PROCESS, thread);
    if (now < 10) setpriority(PRIO_PROCESS, thread, 10);
}
