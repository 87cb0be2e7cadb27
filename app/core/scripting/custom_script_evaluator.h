#pragma once

#include "common/date_time.h"
#include "core/metric_query/tavrolo_querable_metric.h"

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <vector>

namespace tavrolo::scripting {

enum class ScriptType { Session, Date };

/// A stored user script. Its map form and its store are the custom scripting module's; two
/// records are not compared by value.
struct CustomTavroloScript
{
    /// The time limit of a run when a script names none.
    static constexpr std::chrono::seconds defaultExecutionTimeout{5};

    QString id;
    QString name;
    ScriptType type = ScriptType::Session;
    QString source{};
    /// The metric variables the script reads ("sleep.sleepScore", "custom.mood").
    QStringList usedMetrics{};
    /// The values the script produces, each named by its variable.
    std::vector<metric_query::TavroloQuerableMetric> resultQuerableVariables{};
    /// The time limit of one run.
    std::chrono::seconds executionTimeout = defaultExecutionTimeout;
    std::optional<QString> fileVersion{};
    std::optional<common::DateTime> updatedAt{};
    std::optional<common::DateTime> createdAt{};
};

/// A place in a script's own source: its line and column, both from 1.
struct ScriptSourcePosition
{
    int line = 1;
    int column = 1;

    bool operator==(const ScriptSourcePosition &) const = default;
};

/// The outcome of one script run: the value it returned (of any kind) and its errors.
struct ScriptRunResult
{
    nlohmann::ordered_json value;
    QStringList errors;
    /// The lines the script logged while it ran.
    QStringList logs{};
    /// What the script itself returned, before it was put over its input: a list of one value
    /// per parameter map for runs of a session script (null where a run failed), the value of
    /// a date script. Null when nothing ran.
    nlohmann::ordered_json output{};
    /// Where in the script's own source the program failed to compile, when it did.
    std::optional<ScriptSourcePosition> errorAt{};
};

/// Runs one session script on a map. Registered only where a scripting engine exists; without
/// one, session maps are returned as they are.
class CustomScriptEvaluator
{
public:
    virtual ~CustomScriptEvaluator() = default;

    virtual QCoro::Task<ScriptRunResult> evaluateSingle(CustomTavroloScript script,
                                                        nlohmann::ordered_json map) = 0;

    /// Runs a date script on a list of day maps; its value is a map or a list of dated maps.
    virtual QCoro::Task<ScriptRunResult> evaluateDateScript(CustomTavroloScript /*script*/,
                                                            nlohmann::ordered_json /*history*/)
    {
        co_return ScriptRunResult{.value = nullptr,
                                  .errors = {QStringLiteral("Date scripts cannot run here")}};
    }

    /// Runs a session script once per parameter map, with the custom metric values computed
    /// for them (pre-calculated entries); its value is a list of one map per parameter.
    virtual QCoro::Task<ScriptRunResult>
    evaluateSessionScript(CustomTavroloScript /*script*/,
                          nlohmann::ordered_json /*parameters*/,
                          nlohmann::ordered_json /*preCalculated*/)
    {
        co_return ScriptRunResult{.value = nullptr,
                                  .errors = {QStringLiteral("Session scripts cannot run here")}};
    }
};

} // namespace tavrolo::scripting
