#include "interpreter/sandbox/containment.h"

#include "common/system_time_zone.h"

#include <QDateTime>

#include <sched.h>
#include <seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <initializer_list>

namespace tavrolo::sandbox {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif

QString errnoText(const char *what)
{
    return QString::fromLatin1(what) + QStringLiteral(": ")
           + QString::fromLocal8Bit(strerror(errno));
}

QString setLimit(int resource, rlim_t value, const char *name)
{
    const rlimit limit{value, value};
    if (setrlimit(resource, &limit) != 0)
        return errnoText(name);
    return {};
}

// What the interpreter needs once contained, and nothing else: the filter kills the process at
// any other call. Found by tracing the corpus and the library's programs in the sandbox.
constexpr std::initializer_list<int> allowedCalls = {
    // Memory: the allocator's heap and mappings, pages given back, a large block grown in place,
    // thread stacks and their guard pages.
    SCMP_SYS(brk),
    SCMP_SYS(mmap),
    SCMP_SYS(munmap),
    SCMP_SYS(mremap),
    SCMP_SYS(mprotect),
    SCMP_SYS(madvise),
    // Locks and condition variables between the input, program and watchdog threads; spinning
    // locks yield.
    SCMP_SYS(futex),
    SCMP_SYS(sched_yield),
    // A new thread's start in the C library: its robust lock list, its restartable sequence, the
    // signal mask held around the clone.
    SCMP_SYS(set_robust_list),
    SCMP_SYS(rseq),
    SCMP_SYS(rt_sigprocmask),
    SCMP_SYS(rt_sigreturn),
    // Qt's thread start makes its thread's wake-up counter (an eventfd: no file, no peer) and
    // closes it at the thread's end.
    SCMP_SYS(eventfd2),
    SCMP_SYS(close),
    // The clocks when their fast path is not usable, and the sleeps of `Future.delayed` and of
    // the watchdog.
    SCMP_SYS(clock_gettime),
    SCMP_SYS(gettimeofday),
    SCMP_SYS(time),
    SCMP_SYS(clock_nanosleep),
    // An unseeded `Random` seeds from the kernel's generator where the processor has none.
    SCMP_SYS(getrandom),
    // The process's own ids (thread ids, abort) and its parent's, checked against the start
    // message.
    SCMP_SYS(getpid),
    SCMP_SYS(gettid),
    SCMP_SYS(getppid),
    // Ending a thread and the process.
    SCMP_SYS(exit),
    SCMP_SYS(exit_group),
};

// The sanitizers' runtime on every new thread: an alternate signal stack for its reports, and
// the thread's attributes (its processor set) to find its stack.
constexpr std::initializer_list<int> sanitizerCalls = {
    SCMP_SYS(sigaltstack),
    SCMP_SYS(sched_getaffinity),
};

QString loadFilter()
{
    scmp_filter_ctx filter = seccomp_init(SCMP_ACT_KILL_PROCESS);
    if (!filter)
        return QStringLiteral("seccomp_init failed");
    QString failure;
    const auto check = [&failure](int result, const char *what) {
        if (result < 0 && failure.isEmpty())
            failure = QString::fromLatin1(what) + QStringLiteral(": ")
                      + QString::fromLocal8Bit(strerror(-result));
    };
    // The reader thread already runs: the filter must hold on it too.
    check(seccomp_attr_set(filter, SCMP_FLTATR_CTL_TSYNC, 1), "seccomp tsync");
    check(seccomp_attr_set(filter, SCMP_FLTATR_CTL_NNP, 1), "seccomp no_new_privs");
    // Only the native architecture is in the filter: a call through the 32-bit entry point
    // (int 0x80) or with the x32 bit set kills the process like any call not allowed.
    check(seccomp_attr_set(filter, SCMP_FLTATR_ACT_BADARCH, SCMP_ACT_KILL_PROCESS),
          "seccomp foreign architectures");
    for (const int call : allowedCalls)
        check(seccomp_rule_add(filter, SCMP_ACT_ALLOW, call, 0), "seccomp rule");
    if (sanitized) {
        for (const int call : sanitizerCalls)
            check(seccomp_rule_add(filter, SCMP_ACT_ALLOW, call, 0), "seccomp rule");
    }
    // The input is read, the messages and diagnostics written; the only other descriptor is
    // Qt's wake-up counter, which nothing in the run wakes.
    check(seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(read), 1, SCMP_A0(SCMP_CMP_EQ, 0)),
          "seccomp read rule");
    for (const int descriptor : {STDOUT_FILENO, STDERR_FILENO})
        check(seccomp_rule_add(filter,
                               SCMP_ACT_ALLOW,
                               SCMP_SYS(write),
                               1,
                               SCMP_A0(SCMP_CMP_EQ, scmp_datum_t(descriptor))),
              "seccomp write rule");
    // A thread of this process (the program's own, the watchdog); a clone that would make a new
    // process or enter a namespace is not one.
    constexpr scmp_datum_t processFlags = CLONE_THREAD | CLONE_NEWNS | CLONE_NEWCGROUP
                                          | CLONE_NEWUTS | CLONE_NEWIPC | CLONE_NEWUSER
                                          | CLONE_NEWPID | CLONE_NEWNET;
    check(seccomp_rule_add(filter,
                           SCMP_ACT_ALLOW,
                           SCMP_SYS(clone),
                           1,
                           SCMP_A0(SCMP_CMP_MASKED_EQ, processFlags, CLONE_THREAD)),
          "seccomp clone rule");
    // clone3's flags are behind a pointer the filter cannot read; told it does not exist, the C
    // library makes threads with clone, which the rule above checks.
    check(seccomp_rule_add(filter, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3), 0),
          "seccomp clone3 rule");
    // Qt names the program's thread as it starts.
    check(seccomp_rule_add(
              filter, SCMP_ACT_ALLOW, SCMP_SYS(prctl), 1, SCMP_A0(SCMP_CMP_EQ, PR_SET_NAME)),
          "seccomp prctl rule");
    // abort() raises SIGABRT on its own thread, so that a crash is reported as one; no other
    // signal and no other process.
    check(seccomp_rule_add(filter,
                           SCMP_ACT_ALLOW,
                           SCMP_SYS(tgkill),
                           2,
                           SCMP_A0(SCMP_CMP_EQ, scmp_datum_t(getpid())),
                           SCMP_A2(SCMP_CMP_EQ, SIGABRT)),
          "seccomp tgkill rule");
    if (failure.isEmpty())
        check(seccomp_load(filter), "seccomp_load");
    seccomp_release(filter);
    return failure;
}

} // namespace

ContainmentLimits defaultContainmentLimits()
{
    ContainmentLimits limits;
    if (!sanitized)
        limits.addressSpaceBytes = 1ull << 30;
    return limits;
}

void endWithParent()
{
    prctl(PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0);
}

void closeInheritedDescriptors()
{
    syscall(SYS_close_range, 3u, ~0u, 0u);
}

void loadLocalTimeZone()
{
    common::pinSystemTimeZone();
    // One local conversion reads the zone's file now, while files can still be opened.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    (void)QDateTime::currentDateTime().toString(Qt::ISODate);
}

QString applyContainment(const ContainmentLimits &limits)
{
    for (const QString &failure : {limits.addressSpaceBytes > 0 ? setLimit(
                                       RLIMIT_AS, limits.addressSpaceBytes, "address space limit")
                                                                : QString(),
                                   setLimit(RLIMIT_CPU, limits.cpuSeconds, "processor time limit"),
                                   setLimit(RLIMIT_FSIZE, 0, "file size limit"),
                                   setLimit(RLIMIT_NOFILE, limits.openFiles, "open file limit"),
                                   setLimit(RLIMIT_CORE, 0, "core file limit")}) {
        if (!failure.isEmpty())
            return failure;
    }
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return errnoText("no_new_privs");
    // No other process of the user may attach to it or read its memory through /proc.
    if (prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0)
        return errnoText("not dumpable");
    return loadFilter();
}

} // namespace tavrolo::sandbox
