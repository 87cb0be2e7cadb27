// The sandbox process with test seams: a log line "probe:<what>" crashes it, ends it, or makes a
// system call its containment refuses and logs how that went when it was not killed for it.
#include "interpreter/sandbox/sandbox_session.h"

#include <fcntl.h>
#include <linux/keyctl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <map>

namespace {

// Arguments that harm nothing should the call be allowed: a missing path, signal 0, no bytes.
constexpr const char *missingPath = "/nonexistent/tavrolo-sandbox-probe";

long i386GetPid()
{
    // getpid is 20 on the 32-bit entry point; allowed natively, it must not be there.
    long result = 20;
    // The constraint puts 20 into eax as the call number and takes the result back from the same
    // register.
    asm volatile("int $0x80" : "+a"(result) : : "memory");
    return result;
}

long x32GetPid()
{
    // The x32 numbers are the native ones with this bit set.
    return syscall(0x40000000 | SYS_getpid);
}

// The names are what follows "probe:call:" in a log line, and each function hands back the raw
// result that outcome() reads. The table is built at the first such line and kept.
const std::map<QString, std::function<long()>> &calls()
{
    static const std::map<QString, std::function<long()>> table{
        {QStringLiteral("getpid"), [] { return long(syscall(SYS_getpid)); }},
        {QStringLiteral("open"), [] { return syscall(SYS_open, "/etc/hostname", O_RDONLY); }},
        {QStringLiteral("openat"),
         [] { return syscall(SYS_openat, AT_FDCWD, "/etc/hostname", O_RDONLY); }},
        {QStringLiteral("socket"), [] { return syscall(SYS_socket, AF_INET, SOCK_STREAM, 0); }},
        {QStringLiteral("execve"),
         [] {
             char *const arguments[] = {nullptr};
             return syscall(SYS_execve, missingPath, arguments, arguments);
         }},
        {QStringLiteral("fork"),
         [] {
             // If the fork is allowed, both processes return here. The child must leave at once,
             // or it would go on as a second sandbox on the same output; the parent's positive
             // child id reads as "allowed".
             const long child = syscall(SYS_fork);
             if (child == 0)
                 _exit(0);
             return child;
         }},
        {QStringLiteral("clone"),
         [] {
             // With no flag but the exit signal and no stack of its own, the child is a plain copy
             // as after fork, and leaves the same way.
             const long child = syscall(SYS_clone, SIGCHLD, 0, 0, 0, 0);
             if (child == 0)
                 _exit(0);
             return child;
         }},
        {QStringLiteral("kill"), [] { return syscall(SYS_kill, getppid(), 0); }},
        {QStringLiteral("tgkill"), [] { return syscall(SYS_tgkill, getppid(), getppid(), 0); }},
        {QStringLiteral("pidfd_open"), [] { return syscall(SYS_pidfd_open, getppid(), 0); }},
        {QStringLiteral("pidfd_getfd"), [] { return syscall(SYS_pidfd_getfd, -1, 0, 0); }},
        {QStringLiteral("ptrace"),
         [] { return syscall(SYS_ptrace, PTRACE_PEEKDATA, getppid(), nullptr, nullptr); }},
        {QStringLiteral("process_vm_readv"),
         [] { return syscall(SYS_process_vm_readv, getppid(), nullptr, 0, nullptr, 0, 0); }},
        {QStringLiteral("utimensat"),
         [] { return syscall(SYS_utimensat, AT_FDCWD, missingPath, nullptr, 0); }},
        {QStringLiteral("setxattr"),
         [] { return syscall(SYS_setxattr, missingPath, "user.probe", "", 0, 0); }},
        {QStringLiteral("process_madvise"),
         [] { return syscall(SYS_process_madvise, -1, nullptr, 0, MADV_COLD, 0); }},
        {QStringLiteral("memfd_create"), [] { return syscall(SYS_memfd_create, "probe", 0); }},
        {QStringLiteral("keyctl"),
         [] { return syscall(SYS_keyctl, KEYCTL_GET_KEYRING_ID, KEY_SPEC_SESSION_KEYRING, 0); }},
        {QStringLiteral("bpf"), [] { return syscall(SYS_bpf, -1, nullptr, 0); }},
        {QStringLiteral("io_uring_setup"), [] { return syscall(SYS_io_uring_setup, 0, nullptr); }},
        {QStringLiteral("i386 getpid"), i386GetPid},
        {QStringLiteral("x32 getpid"), x32GetPid},
    };
    return table;
}

QString outcome(long result)
{
    // Zero counts as allowed too, as when signal 0 is sent. A missing path gives "errno 2" if the
    // call is let through, so an errno alone does not prove a refusal.
    if (result >= 0)
        return QStringLiteral("allowed");
    return QStringLiteral("errno ") + QString::number(errno);
}

// Asked for each logged line. An empty answer leaves the line as it is, while a text is logged in
// its place.
std::optional<QString> probe(const QString &line)
{
    if (line == u"probe:crash")
        std::abort();
    if (line == u"probe:exit") {
        // Written straight to the descriptor because _exit flushes no buffers; the size less one
        // leaves out the closing null.
        const char text[] = "probe: leaving mid-run\n";
        const ssize_t ignored = ::write(STDERR_FILENO, text, sizeof text - 1);
        (void)ignored;
        _exit(7);
    }
    const QString prefix = QStringLiteral("probe:call:");
    if (!line.startsWith(prefix))
        return std::nullopt;
    // The rest is taken whole, spaces included: "probe:call:i386 getpid" looks up "i386 getpid".
    const QString name = line.mid(prefix.size());
    const auto found = calls().find(name);
    // A mistyped name is answered in the log, so a test that expects the process to be killed
    // fails on it.
    if (found == calls().end())
        return name + QStringLiteral(": no such probe");
    return name + QStringLiteral(": ") + outcome(found->second());
}

} // namespace

// Only the log hook is set here; the run itself is the session code's.
int main()
{
    tavrolo::sandbox::runSandboxProcess({.onLog = probe});
}
