/*
 * Confines the current process before it runs a program: it drops inherited descriptors, reads the
 * time zone, then lowers the resource limits and loads a system call filter. The order matters,
 * because the zone's file can no longer be opened once the filter holds. The steps that report do
 * so by a string that is empty on success and otherwise names the first failure. The limits and
 * the filter stay for the rest of the process's life.
 */
#include "tavrolo_interpreter/sandbox/containment.h"

#include "common/system_time_zone.h"

#include <QDateTime>

#include <sched.h>
#include <seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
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

// Reads errno, so call it straight after the failed call, before anything else can overwrite it.
QString errnoText(const char *what)
{
    return QString::fromLatin1(what) + QStringLiteral(": ")
           + QString::fromLocal8Bit(strerror(errno));
}

QString setLimit(int resource, rlim_t value, const char *name)
{
    // Soft and hard limit get the same value, so an unprivileged process cannot raise it again
    // later.
    const rlimit limit{value, value};
    if (setrlimit(resource, &limit) != 0)
        return errnoText(name);
    return {};
}

// Opening or changing files, sockets, programs and processes; io_uring could do all of them
// behind the filter's back.
constexpr std::initializer_list<int> refusedCalls = {
    SCMP_SYS(open),
    SCMP_SYS(openat),
    SCMP_SYS(openat2),
    SCMP_SYS(creat),
    SCMP_SYS(open_by_handle_at),
    SCMP_SYS(name_to_handle_at),
    SCMP_SYS(unlink),
    SCMP_SYS(unlinkat),
    SCMP_SYS(rename),
    SCMP_SYS(renameat),
    SCMP_SYS(renameat2),
    SCMP_SYS(mkdir),
    SCMP_SYS(mkdirat),
    SCMP_SYS(rmdir),
    SCMP_SYS(link),
    SCMP_SYS(linkat),
    SCMP_SYS(symlink),
    SCMP_SYS(symlinkat),
    SCMP_SYS(mknod),
    SCMP_SYS(mknodat),
    SCMP_SYS(truncate),
    SCMP_SYS(chmod),
    SCMP_SYS(fchmodat),
    SCMP_SYS(chown),
    SCMP_SYS(lchown),
    SCMP_SYS(fchownat),
    SCMP_SYS(mount),
    SCMP_SYS(socket),
    SCMP_SYS(socketpair),
    SCMP_SYS(execve),
    SCMP_SYS(execveat),
    SCMP_SYS(fork),
    SCMP_SYS(vfork),
    SCMP_SYS(ptrace),
    SCMP_SYS(process_vm_readv),
    SCMP_SYS(process_vm_writev),
    SCMP_SYS(io_uring_setup),
    SCMP_SYS(io_uring_enter),
    SCMP_SYS(io_uring_register),
};

// Allows system calls by default and refuses the listed ones with an error the caller sees, rather
// than killing the process. For clone, the rule masks the flags with CLONE_THREAD: a new thread
// leaves a nonzero value and passes, a fork-like call leaves 0 and gets EPERM.
QString loadFilter()
{
    scmp_filter_ctx filter = seccomp_init(SCMP_ACT_ALLOW);
    if (!filter)
        return QStringLiteral("seccomp_init failed");
    QString failure;
    // libseccomp returns a negative errno, hence the sign change. Later failures do not replace
    // the first one.
    const auto check = [&failure](int result, const char *what) {
        if (result < 0 && failure.isEmpty())
            failure = QString::fromLatin1(what) + QStringLiteral(": ")
                      + QString::fromLocal8Bit(strerror(-result));
    };
    // The reader thread already runs: the filter must hold on it too.
    check(seccomp_attr_set(filter, SCMP_FLTATR_CTL_TSYNC, 1), "seccomp tsync");
    check(seccomp_attr_set(filter, SCMP_FLTATR_CTL_NNP, 1), "seccomp no_new_privs");
    for (const int call : refusedCalls)
        check(seccomp_rule_add(filter, SCMP_ACT_ERRNO(EPERM), call, 0), "seccomp rule");
    // A clone that does not make a thread of this process makes a new process.
    check(seccomp_rule_add(filter,
                           SCMP_ACT_ERRNO(EPERM),
                           SCMP_SYS(clone),
                           1,
                           SCMP_A0(SCMP_CMP_MASKED_EQ, CLONE_THREAD, 0)),
          "seccomp clone rule");
    // clone3's flags are behind a pointer the filter cannot read; without it the C library
    // makes threads with clone, which the rule above checks.
    check(seccomp_rule_add(filter, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3), 0),
          "seccomp clone3 rule");
    // Loaded only when every rule was added, so a filter with gaps is not installed and reported
    // as a success.
    if (failure.isEmpty())
        check(seccomp_load(filter), "seccomp_load");
    // Frees the rule set in this process; the kernel keeps its own loaded filter.
    seccomp_release(filter);
    return failure;
}

} // namespace

ContainmentLimits defaultContainmentLimits()
{
    ContainmentLimits limits;
    // Sanitizers reserve far more address space than they use, so the cap of 1 GiB (1 << 30 bytes)
    // would stop such a build from working.
    if (!sanitized)
        limits.addressSpaceBytes = 1ull << 30;
    return limits;
}

void closeInheritedDescriptors()
{
    // Closes descriptors 3 and up, leaving standard input, output and error. It would also close
    // any the process had opened for itself, so it belongs before such work.
    syscall(SYS_close_range, 3u, ~0u, 0u);
}

void loadLocalTimeZone()
{
    common::pinSystemTimeZone();
    // One local conversion reads the zone's file now, while files can still be opened.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // The C library and Qt are each made to convert once, since either may be asked for local time
    // later.
    localtime_r(&now, &local);
    (void)QDateTime::currentDateTime().toString(Qt::ISODate);
}

QString applyContainment(const ContainmentLimits &limits)
{
    // The list is built before the loop starts, so each limit is attempted even if an earlier one
    // failed; the loop then returns the first failure. An address space limit of 0 means none is
    // set. The file size limit of 0 stops regular files from growing but does not affect pipes.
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
    // Without this flag the kernel refuses a filter from an unprivileged process, so it precedes
    // loadFilter.
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return errnoText("no_new_privs");
    return loadFilter();
}

} // namespace tavrolo::sandbox
