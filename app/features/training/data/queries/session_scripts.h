#pragma once

#include "core/metric_query/tavrolo_querable_metric.h"
#include "core/scripting/custom_script_evaluator.h"

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <vector>

namespace tavrolo::training {

// The script records the store lists, read by the training queries under these names.
using scripting::CustomTavroloScript;
using scripting::ScriptRunResult;
using scripting::ScriptSourcePosition;
using scripting::ScriptType;

/// The user's scripts, registered in the service registry.
class AbstractCustomScriptRepository
{
public:
    virtual ~AbstractCustomScriptRepository() = default;

    virtual QCoro::Task<std::vector<CustomTavroloScript>> getScripts() = 0;

    /// Stores a script by its name (a new one appended, one of the same name replaced in
    /// place) with custom metrics for its result variables. Fails on a bad name or a failed
    /// write; a store that cannot write fails always.
    virtual QCoro::Task<void>
    saveScript(QString name,
               QString source,
               ScriptType type,
               QStringList usedMetrics,
               std::vector<metric_query::TavroloQuerableMetric> resultQuerableVariables);

    /// Removes every script of the id and their custom metrics.
    virtual QCoro::Task<void> deleteScript(QString id);

    /// Every later change of the stored scripts: `onScripts` gets the whole new list, `onError`
    /// a failure of the store, until the returned handle is dropped. A store that never changes
    /// returns no handle.
    [[nodiscard]] virtual std::shared_ptr<void>
    watchScripts(std::function<void(std::vector<CustomTavroloScript>)> /*onScripts*/,
                 std::function<void(QString)> /*onError*/)
    {
        return nullptr;
    }
};

} // namespace tavrolo::training
