/*
 * Passes a line to the logger at its level, at once on the application's thread and otherwise
 * through that thread's event queue. A line from a worker may therefore appear later than the work
 * it tells of.
 */
#include "features/sleep/internal/sleep_log.h"

#include "logging/log_manager.h"

#include <QCoreApplication>
#include <QThread>

namespace tavrolo::sleep::internal {

namespace {
void write(logging::LogLevel level, const QString &message, const std::optional<QString> &error)
{
    logging::Logger &log = logging::getLogger();
    switch (level) {
    case logging::LogLevel::Debug:
        log.debug(message, error);
        break;
    case logging::LogLevel::Info:
        log.info(message, error);
        break;
    case logging::LogLevel::Warning:
        log.warning(message, error);
        break;
    // Any level without a case of its own is written as an error.
    default:
        log.error(message, error);
        break;
    }
}
} // namespace

void sleepLog(logging::LogLevel level, const QString &message, const std::optional<QString> &error)
{
    QCoreApplication *application = QCoreApplication::instance();
    // Without an application object there is no thread to hand the line to, so it is written
    // directly.
    if (!application || QThread::currentThread() == application->thread()) {
        write(level, message, error);
        return;
    }
    // The lambda holds copies, since it runs after this call has returned and its arguments may be
    // gone.
    QMetaObject::invokeMethod(
        application,
        [level, message, error] { write(level, message, error); },
        Qt::QueuedConnection);
}

} // namespace tavrolo::sleep::internal
