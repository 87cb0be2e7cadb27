#include "runtime/thread_priority.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace tavrolo::runtime {

namespace {
// On Linux an id given to getpriority/setpriority names one thread alone; the process id is
// the main thread's.
int niceOf(pid_t thread)
{
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(thread));
    return errno == 0 ? nice : 0;
}
} // namespace

int currentThreadNice()
{
    return niceOf(::gettid());
}

void runAsBackgroundThread()
{
    thread_local bool checked = false;
    if (checked)
        return;
    checked = true;
    // A pool's job can run on a thread that waits for it, the main one too: that one keeps
    // its priority.
    if (::gettid() == ::getpid())
        return;
    const int own = currentThreadNice();
    const int background = std::min(niceOf(::getpid()) + backgroundNiceStep, 19);
    if (own < background)
        (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), background);
}

} // namespace tavrolo::runtime
