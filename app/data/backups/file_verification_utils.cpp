/*
 * Polls for conditions around swapping database files and forces a file to disk. The waiting
 * methods share one pattern: set a deadline, try, return true on success, otherwise sleep a step
 * and try again until the deadline closes. Running out of time is reported as false and logged,
 * not thrown, which leaves the decision to the caller. Sleeping goes through the runtime clock, so
 * the thread is free between attempts.
 */
#include "data/backups/file_verification_utils.h"

#include "logging/log_manager.h"
#include "runtime/clock.h"
#include "runtime/tasks.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace tavrolo::backups {

namespace {

// A 300 ms limit gives at most six quick attempts, at about 0, 50, 100, 150, 200 and 250 ms; at
// 300 the deadline is closed.
constexpr runtime::Milliseconds pollStep{50};
constexpr int handleLimitMs = 300;
constexpr int copyLimitMs = 500;
constexpr int readyLimitMs = 500;

/// Attempts run while the clock is before the deadline, computed once.
class Deadline final
{
public:
    // The end is fixed here, so slow attempts use up the same time as the sleeps do.
    explicit Deadline(int limitMs)
        : m_clock(runtime::Clock::shared())
        , m_end(m_clock->monotonic() + runtime::Milliseconds(limitMs))
    {}

    // Asked only between attempts: one that is already running is not cut off and may still
    // succeed after the limit.
    [[nodiscard]] bool isOpen() const { return m_clock->monotonic() < m_end; }

    [[nodiscard]] QCoro::Task<void> wait() const { return m_clock->sleep(pollStep); }

private:
    // Must be declared before m_end, because members are initialised in declaration order and
    // m_end reads the clock.
    std::shared_ptr<runtime::Clock> m_clock;
    runtime::Milliseconds m_end;
};

// Counts steps instead of measuring time: success on the first attempt is logged as 50, on the
// third as 150.
QString elapsed(int attempt)
{
    return QString::number(attempt * static_cast<int>(pollStep.count()));
}

} // namespace

// Hours are not padded, and the milliseconds are written as six digits of microseconds: 3723045
// becomes "1:02:03.045000".
QString FileVerificationUtils::formatLimit(int milliseconds)
{
    const int seconds = milliseconds / 1000;
    return QStringLiteral("%1:%2:%3.%4")
        .arg(seconds / 3600)
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'))
        .arg((milliseconds % 1000) * 1000, 6, 10, QLatin1Char('0'));
}

QCoro::Task<bool> FileVerificationUtils::waitForFileHandleRelease(QString path)
{
    auto &log = logging::getLogger();
    log.debug(QStringLiteral("Waiting for file handle release: ") + path);
    const Deadline deadline(handleLimitMs);
    int attempt = 0;
    while (deadline.isOpen()) {
        ++attempt;
        // Appending creates nothing new in an existing file and never truncates it.
        const int descriptor = ::open(
            QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        // Being able to open the file is the whole test, so the descriptor is closed at once and
        // the probe keeps no handle of its own.
        if (descriptor >= 0) {
            ::close(descriptor);
            logging::getLogger().debug(QStringLiteral("File handle released after ")
                                       + elapsed(attempt) + QStringLiteral("ms"));
            co_return true;
        }
        co_await deadline.wait();
    }
    logging::getLogger().warning(QStringLiteral("File handle release timeout after ")
                                 + formatLimit(handleLimitMs)
                                 + QStringLiteral(" - proceeding anyway"));
    co_return false;
}

// A missing or empty file is waited for silently, while another wrong size logs a warning per
// attempt, since a copy still growing may yet reach the expected size. An expected size of 0
// cannot succeed, because empty files are not compared.
QCoro::Task<bool> FileVerificationUtils::verifyFileCopy(QString path, std::int64_t expectedSize)
{
    logging::getLogger().debug(QStringLiteral("Verifying file copy: ") + path);
    const Deadline deadline(copyLimitMs);
    int attempt = 0;
    while (deadline.isOpen()) {
        ++attempt;
        // Created anew in each round because QFileInfo caches what it has read; one object kept
        // outside the loop could go on reporting the first size.
        const QFileInfo info(path);
        if (info.exists() && info.size() != 0) {
            if (info.size() == expectedSize) {
                logging::getLogger().info(
                    QStringLiteral("File copy verified: %1 (%2 bytes) after %3ms")
                        .arg(path)
                        .arg(info.size())
                        .arg(elapsed(attempt)));
                co_return true;
            }
            logging::getLogger().warning(QStringLiteral("File size mismatch: expected %1, got %2")
                                             .arg(expectedSize)
                                             .arg(info.size()));
        }
        co_await deadline.wait();
    }
    logging::getLogger().error(QStringLiteral("File copy verification timeout after ")
                               + formatLimit(copyLimitMs));
    co_return false;
}

// Contains no co_await, so fsync blocks the thread that runs it. Callers get no result and cannot
// tell a failure from success except in the log.
QCoro::Task<void> FileVerificationUtils::syncFileToDisk(QString path)
{
    const int descriptor = ::open(
        QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        logging::getLogger().warning(QStringLiteral("Failed to sync file to disk (non-critical): ")
                                     + path + QStringLiteral(": ")
                                     + QString::fromLocal8Bit(std::strerror(errno)));
        co_return;
    }
    const int result = ::fsync(descriptor);
    // Saved before close, which may overwrite errno.
    const int error = errno;
    ::close(descriptor);
    if (result != 0) {
        logging::getLogger().warning(QStringLiteral("Failed to sync file to disk (non-critical): ")
                                     + path + QStringLiteral(": ")
                                     + QString::fromLocal8Bit(std::strerror(error)));
        co_return;
    }
    logging::getLogger().debug(QStringLiteral("File synced to disk: ") + path);
}

// Calls check afresh on each attempt, so it must be repeatable. The function and the label are
// taken by value and so live in the coroutine across its suspensions.
QCoro::Task<bool>
FileVerificationUtils::waitForDatabaseReady(std::function<QCoro::Task<void>()> check, QString label)
{
    logging::getLogger().debug(QStringLiteral("Waiting for ") + label
                               + QStringLiteral(" to be ready"));
    const Deadline deadline(readyLimitMs);
    int attempt = 0;
    while (deadline.isOpen()) {
        ++attempt;
        bool ready = false;
        try {
            co_await check();
            ready = true;
        } catch (...) {
            // Whatever was thrown means "not ready yet" and its text is dropped. The sleep comes
            // after the handler because co_await is not allowed inside a catch block.
            ready = false;
        }
        if (ready) {
            logging::getLogger().info(label + QStringLiteral(" ready after ") + elapsed(attempt)
                                      + QStringLiteral("ms"));
            co_return true;
        }
        co_await deadline.wait();
    }
    logging::getLogger().error(label + QStringLiteral(" ready timeout after ")
                               + formatLimit(readyLimitMs));
    co_return false;
}

} // namespace tavrolo::backups
