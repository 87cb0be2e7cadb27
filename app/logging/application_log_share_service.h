#pragma once

#include <QString>

#include <stdexcept>

namespace tavrolo::logging {

/// The folder "logs" is missing or holds no daily log file.
class NoApplicationLogsException final : public std::runtime_error
{
public:
    NoApplicationLogsException()
        : std::runtime_error("NoApplicationLogsException")
    {}
};

/// Packs the daily log files into one zip archive for sharing.
class ApplicationLogShareService final
{
public:
    /// appDirectory: the application folder; tempDirectory: where the archive is written.
    ApplicationLogShareService(QString appDirectory, QString tempDirectory);

    /// Writes "tavrolo_logs_<epoch ms>.zip" and returns its path. Throws
    /// NoApplicationLogsException, or std::runtime_error("Failed to create application log
    /// archive") when the encoded archive is empty; file errors throw std::runtime_error.
    [[nodiscard]] QString createArchive(qint64 nowMillis) const;

private:
    QString m_appDirectory;
    QString m_tempDirectory;
};

} // namespace tavrolo::logging
