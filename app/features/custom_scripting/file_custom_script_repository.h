#pragma once

#include "features/training/data/queries/session_scripts.h"
#include "runtime/runtime_fwd.h"

#include <QString>

#include <functional>
#include <memory>

namespace tavrolo::storage {
class FileOperations;
}

namespace tavrolo::custom_metrics {
class AbstractCustomMetricRepository;
}

namespace tavrolo::custom_scripting {

/// The user's scripts in "custom_scripts.json" of the settings folder, with a custom metric of
/// type script for each result variable ("custom." and the variable). Each instance announces
/// the changes made through it on its own watchers; another instance over the same folder sees
/// them at its next read. GUI thread only.
class FileCustomScriptRepository final : public training::AbstractCustomScriptRepository
{
public:
    /// `afterMetricsChanged` runs after the store created or removed custom metrics (the
    /// application refreshes its custom metric list with it); it may be empty. The file calls
    /// go to the local file system unless `fileOperations` is given.
    FileCustomScriptRepository(
        std::shared_ptr<runtime::WorkerPool> workerPool,
        std::shared_ptr<custom_metrics::AbstractCustomMetricRepository> metrics,
        const QString &settingsFolder,
        std::function<void()> afterMetricsChanged = {},
        std::shared_ptr<storage::FileOperations> fileOperations = {});
    ~FileCustomScriptRepository() override;

    /// The scripts in file order; unreadable entries are left out with a warning. The first
    /// listing that finds a name with characters outside letters, digits, "_" and "-" rewrites
    /// the file with those replaced by "_" and still returns the names as read.
    QCoro::Task<std::vector<training::CustomTavroloScript>> getScripts() override;

    [[nodiscard]] std::shared_ptr<void>
    watchScripts(std::function<void(std::vector<training::CustomTavroloScript>)> onScripts,
                 std::function<void(QString)> onError) override;

    /// The file is written before the script's custom metrics are replaced, so a failed write
    /// leaves the stored script with the metrics it had.
    QCoro::Task<void>
    saveScript(QString name,
               QString source,
               training::ScriptType type,
               QStringList usedMetrics,
               std::vector<metric_query::TavroloQuerableMetric> resultQuerableVariables) override;

    /// Without a scripts file nothing happens. Otherwise the file is rewritten without the
    /// id's scripts (the others with repaired names and the default time limit), then their
    /// custom metrics are removed.
    QCoro::Task<void> deleteScript(QString id) override;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace tavrolo::custom_scripting
