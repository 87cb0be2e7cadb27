#pragma once

#include "data/storage/cloud_drive.h"
#include "logging/log_manager.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::icloud_backup::testing {

/// A cloud drive over a folder of the test (or none at all).
class FakeCloudDrive final : public storage::CloudDrive
{
public:
    explicit FakeCloudDrive(std::optional<QString> documents)
        : m_documents(std::move(documents))
    {}

    QCoro::Task<std::optional<QString>> getICloudDocumentsPath() override
    {
        // A copy: QCoro's co_return moves from what it is given.
        std::optional<QString> documents = m_documents;
        co_return documents;
    }

    QCoro::Task<bool> isICloudAvailable() override { co_return m_documents.has_value(); }

private:
    std::optional<QString> m_documents;
};

/// Keeps every log event of a test.
class RecordingLogOutput final : public logging::LogOutput
{
public:
    void output(const logging::LogEvent &event) override { events.push_back(event); }

    std::vector<logging::LogEvent> events;
};

/// Installs a recording logger for the life of the object.
class RecordedLog final
{
public:
    RecordedLog()
    {
        logging::LogManager::instance().useLogger(
            std::make_unique<logging::Logger>(logging::LogLevel::All, m_output));
    }

    ~RecordedLog() { logging::LogManager::instance().reset(); }

    RecordedLog(const RecordedLog &) = delete;
    RecordedLog &operator=(const RecordedLog &) = delete;

    [[nodiscard]] QStringList messages(std::optional<logging::LogLevel> level = {}) const
    {
        QStringList result;
        for (const auto &event : m_output->events) {
            if (!level || event.level == *level)
                result << event.message;
        }
        return result;
    }

    /// The error texts logged beside the messages.
    [[nodiscard]] QString errors() const
    {
        QStringList result;
        for (const auto &event : m_output->events) {
            if (event.error)
                result << *event.error;
        }
        return result.join(u'\n');
    }

private:
    std::shared_ptr<RecordingLogOutput> m_output = std::make_shared<RecordingLogOutput>();
};

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace tavrolo::icloud_backup::testing
