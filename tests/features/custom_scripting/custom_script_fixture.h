/*
 * Supplies a test fixture that wires a file-backed script store to a metric repository and to file
 * operations the test can steer. Tests act through the store, then compare what it left in the
 * JSON file, the metric repository and the log. The file helpers read and write the JSON directly,
 * so a test can plant or inspect contents without going through the store.
 */
#pragma once

#include "data/database/tavrolo_database.h"
#include "features/custom_metrics/sqlite_custom_metric_repository.h"
#include "features/custom_scripting/file_custom_script_repository.h"
#include "support/await_task.h"
#include "support/log_capture.h"
#include "support/temp_app_folder.h"
#include "tests/data/storage/scripted_file_operations.h"

#include <QFile>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tavrolo::custom_scripting::testing {

using tavrolo::testing::awaitTask;

// Sets the variable name alone; all other fields keep their defaults.
inline metric_query::TavroloQuerableMetric resultVariable(const char *variable)
{
    metric_query::TavroloQuerableMetric metric;
    metric.variable = QString::fromUtf8(variable);
    return metric;
}

/// A scripts store over a temporary settings folder, its custom metrics in a real relational
/// store, the file calls scripted so that a test can make a write fail.
class CustomScriptStoreTest : public ::testing::Test
{
protected:
    [[nodiscard]] QString scriptsFile() const
    {
        return m_folder.filePath(QStringLiteral("custom_scripts.json"));
    }

    // Replaces the whole file, since WriteOnly truncates it. A failed open ends just this helper,
    // because ASSERT_TRUE returns from the function it stands in.
    void writeFile(const nlohmann::ordered_json &entries) const
    {
        QFile file(scriptsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(entries.dump()));
    }

    // Gives a JSON null when the file cannot be opened, for instance because it does not exist;
    // content that is not valid JSON makes parse throw.
    [[nodiscard]] nlohmann::ordered_json fileContents() const
    {
        QFile file(scriptsFile());
        if (!file.open(QIODevice::ReadOnly)) {
            return nullptr;
        }
        return nlohmann::ordered_json::parse(file.readAll().toStdString());
    }

    [[nodiscard]] std::vector<custom_metrics::CustomMetric> metrics() const
    {
        return awaitTask(m_metrics->getCustomMetrics());
    }

    [[nodiscard]] QStringList metricNames() const
    {
        QStringList names;
        for (const auto &metric : metrics()) {
            names << metric.name;
        }
        return names;
    }

    // Waits until the save has finished, so the file and metrics can be checked right after. Type
    // and used metric are fixed.
    void save(const char *name, std::vector<const char *> results = {}, const char *source = "x")
    {
        std::vector<metric_query::TavroloQuerableMetric> variables;
        for (const char *result : results) {
            variables.push_back(resultVariable(result));
        }
        awaitTask(m_store->saveScript(QString::fromUtf8(name),
                                      QString::fromUtf8(source),
                                      training::ScriptType::Session,
                                      {QStringLiteral("training.distance")},
                                      std::move(variables)));
    }

    // Matches the start of a message at exactly this level, so variable details at its end need
    // not be known.
    [[nodiscard]] bool logged(logging::LogLevel level, const QString &start) const
    {
        for (const QString &message : m_log.messages(level)) {
            if (message.startsWith(start)) {
                return true;
            }
        }
        return false;
    }

    // Members are built in the order they are declared and destroyed in reverse. The folder comes
    // first because the metric repository and the store take its path.
    tavrolo::testing::TempAppFolder m_folder;
    tavrolo::testing::LogCapture m_log;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    std::shared_ptr<custom_metrics::AbstractCustomMetricRepository> m_metrics =
        std::make_shared<custom_metrics::SqliteCustomMetricRepository>(m_database, m_folder.path());
    // Shared with the store, so a test can change how file calls behave after the store is built.
    std::shared_ptr<storage::testing::ScriptedFileOperations> m_files =
        std::make_shared<storage::testing::ScriptedFileOperations>();
    // Counts calls of the store's callback, which captures this fixture and so must not be called
    // after it is gone.
    int m_metricRefreshes = 0;
    std::shared_ptr<FileCustomScriptRepository> m_store =
        std::make_shared<FileCustomScriptRepository>(
            nullptr, m_metrics, m_folder.path(), [this] { ++m_metricRefreshes; }, m_files);
};

} // namespace tavrolo::custom_scripting::testing
