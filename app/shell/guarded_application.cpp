/*
 * Exceptions that escape a Qt event handler are caught where Qt delivers events, reported and
 * dropped, so the event loop goes on. The override of notify hands them to the runtime's uncaught
 * error handler. That handler is the one set by installUncaughtErrorLogging, which writes an error
 * log line first and then passes type and message to the crash reporter.
 */
#include "shell/guarded_application.h"

#include "logging/log_manager.h"
#include "runtime/tasks.h"
#include "shell/crash_reporter.h"

namespace tavrolo::shell {

GuardedApplication::GuardedApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // The exception can be read only while this catch block runs; the false returned after it
        // tells Qt that the event was not handled.
        runtime::reportUncaughtError(std::current_exception(), QStringLiteral("event handler"));
        return false;
    }
}

void installUncaughtErrorLogging()
{
    runtime::setUncaughtErrorHandler(
        [](const runtime::ErrorDescription &error, const QString &context) {
            logging::getLogger().error(QStringLiteral("Uncaught zone error: type=") + error.type
                                           + QStringLiteral(", message=") + error.message,
                                       error.message,
                                       context.isEmpty() ? std::nullopt
                                                         : std::optional<QString>(context));
            CrashReporter::instance().report(error.type, error.message);
        });
}

} // namespace tavrolo::shell
