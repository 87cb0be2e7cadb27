#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>

namespace tavrolo::backups {

/// The waits and checks around the moment database files are swapped. The polling ones try
/// every 50 ms until their limit; their timers run on the shared runtime clock.
class FileVerificationUtils final
{
public:
    /// True when the file could be opened for appending (content untouched) within 300 ms.
    [[nodiscard]] static QCoro::Task<bool> waitForFileHandleRelease(QString path);

    /// True when the file existed with exactly that non-zero size within 500 ms.
    [[nodiscard]] static QCoro::Task<bool> verifyFileCopy(QString path, std::int64_t expectedSize);

    /// Flushes the file's data to disk; only logs failures.
    static QCoro::Task<void> syncFileToDisk(QString path);

    /// True when the check completed without throwing within 500 ms.
    [[nodiscard]] static QCoro::Task<bool>
    waitForDatabaseReady(std::function<QCoro::Task<void>()> check, QString label);

    /// "0:00:00.300000": how the time limits are written in the logs.
    [[nodiscard]] static QString formatLimit(int milliseconds);
};

} // namespace tavrolo::backups
