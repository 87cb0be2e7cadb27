// The sandbox process with test seams: a log line "probe:<what>" crashes it, ends it, or tries
// something its containment refuses and logs how that went.
#include "tavrolo_interpreter/sandbox/sandbox_session.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

QString outcome(int result)
{
    if (result >= 0)
        return QStringLiteral("allowed");
    return errno == EPERM ? QStringLiteral("EPERM")
                          : QStringLiteral("errno ") + QString::number(errno);
}

std::optional<QString> probe(const QString &line)
{
    if (line == u"probe:crash")
        std::abort();
    if (line == u"probe:exit") {
        const char text[] = "probe: leaving mid-run\n";
        const ssize_t ignored = ::write(STDERR_FILENO, text, sizeof text - 1);
        (void)ignored;
        _exit(7);
    }
    if (line == u"probe:open")
        return QStringLiteral("open: ") + outcome(::open("/etc/hostname", O_RDONLY));
    if (line == u"probe:socket")
        return QStringLiteral("socket: ") + outcome(::socket(AF_INET, SOCK_STREAM, 0));
    if (line == u"probe:fork") {
        const pid_t child = fork();
        if (child == 0)
            _exit(0);
        return QStringLiteral("fork: ") + outcome(child);
    }
    return std::nullopt;
}

} // namespace

int main()
{
    tavrolo::sandbox::runSandboxProcess({.onLog = probe});
}
