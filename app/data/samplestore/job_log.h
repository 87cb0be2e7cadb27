#pragma once

#include "logging/log_level.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavrolo::samplestore {

/// Log lines written while a job runs on the store's thread. They are handed to the process
/// logger on the GUI thread when the job's task resumes, so the log keeps the callers' order.
class JobLog final
{
public:
    void debug(const QString &message) { add(logging::LogLevel::Debug, message, {}); }

    void info(const QString &message) { add(logging::LogLevel::Info, message, {}); }

    void warning(const QString &message, const std::optional<QString> &error = {})
    {
        add(logging::LogLevel::Warning, message, error);
    }

    void error(const QString &message, const std::optional<QString> &error = {})
    {
        add(logging::LogLevel::Error, message, error);
    }

    /// Writes the collected lines to the process logger and forgets them.
    void replay();

private:
    struct Entry
    {
        logging::LogLevel level;
        QString message;
        std::optional<QString> error;
    };

    void add(logging::LogLevel level, const QString &message, const std::optional<QString> &error)
    {
        m_entries.push_back({level, message, error});
    }

    std::vector<Entry> m_entries;
};

} // namespace tavrolo::samplestore
