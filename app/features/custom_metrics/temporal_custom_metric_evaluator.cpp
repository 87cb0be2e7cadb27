/*
 * Evaluates custom metrics day by day: calculation metrics from a parsed expression, script
 * metrics by handing JSON rows to the scripting engine. A range evaluation reads the stored
 * definitions, orders the metrics behind their dependencies and keeps one row per local day; each
 * metric writes into those rows, where later ones read its values. A single-date evaluation uses
 * the same ordering but gathers the values in one result map that feeds each following script.
 * Non-date scripts over a range have their parameters completed with the metrics they use, which
 * can lead back into a range evaluation for the custom ones. Rows, script results and parameters
 * are matched throughout by the start of their local day.
 */
#include "features/custom_metrics/temporal_custom_metric_evaluator.h"

#include "common/json_array_of.h"
#include "core/metric_query/apply_filter.h"
#include "core/metric_query/row_dates.h"
#include "core/metric_query/value_json.h"
#include "core/metric_query_engine/tavrolo_metric_query.h"
#include "core/scripting/custom_script_evaluator.h"
#include "features/custom_metrics/custom_metric.h"
#include "features/custom_metrics/custom_metric_evaluator.h"
#include "features/custom_metrics/custom_metric_name_utils.h"
#include "features/custom_metrics/custom_metric_repository.h"
#include "features/custom_metrics/evaluation_exceptions.h"
#include "features/custom_metrics/internal/local_only.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <QSet>

#include <map>
#include <optional>

namespace tavrolo::custom_metrics {

namespace {

using metric_query::DateRange;
using metric_query::Row;
using metric_query::Rows;
using metric_query::Value;
using training::CustomTavroloScript;
using training::ScriptRunResult;
using training::ScriptType;
using Json = nlohmann::ordered_json;

using internal::preferringLocalOnly;

// Callers take an empty result to mean that the row belongs to no day and leave it out of the day
// matching.
std::optional<common::DateTime> rowDate(const Row &row)
{
    const auto date = metric_query::getSuitableDateTimeFromDataPoint(row);
    if (!date)
        return std::nullopt;
    return *date;
}

/// The day maps of a call in their order of creation, found by day.
class DayMaps
{
public:
    // The key must already be a day start from dayKey, since the lookup compares exact
    // milliseconds. The pointer goes into the vector, so it holds only until findOrAdd creates
    // another row.
    Row *find(const common::DateTime &key)
    {
        const auto found = m_index.constFind(key.millisecondsSinceEpoch());
        return found == m_index.constEnd() ? nullptr : &m_maps[*found];
    }

    // A new row starts empty, without even a "date"; the caller fills it. The reference has the
    // same short life as the pointer from find.
    Row &findOrAdd(const common::DateTime &key)
    {
        if (Row *row = find(key))
            return *row;
        // The size before the append is the position the new row will get, so the index has to be
        // written before emplace_back runs.
        m_index.insert(key.millisecondsSinceEpoch(), m_maps.size());
        return m_maps.emplace_back();
    }

    /// Merges the rows with a date into the maps of their days; a later row's value wins.
    void mergeRows(const Rows &rows)
    {
        for (const Row &row : rows) {
            const auto date = rowDate(row);
            if (!date)
                continue;
            // No row is added while the entries are copied, so the reference stays valid. A row
            // with a = 1 followed by one of the same day with a = 2 and b = 3 leaves a single map
            // with a = 2 and b = 3.
            Row &day = findOrAdd(TemporalCustomMetricEvaluator::dayKey(*date));
            for (const auto &entry : row)
                day.set(entry.key, entry.value);
        }
    }

    /// A map holding only "date" for every day of the range without one.
    void addRangeDays(const std::vector<common::DateTime> &days)
    {
        // Runs after mergeRows, so days that have data come first and the empty days of the range
        // follow. The maps are therefore in order of creation, not sorted by date.
        for (const auto &day : days) {
            if (!find(day))
                findOrAdd(day).append(QStringLiteral("date"), day);
        }
    }

    // Gives out the vector itself. Whoever replaces its content must keep the number and order of
    // the rows, because the index refers to them by position.
    std::vector<Row> &maps() { return m_maps; }

private:
    std::vector<Row> m_maps;
    // Maps a day's milliseconds to a position in m_maps. A position survives the vector's growth,
    // where a pointer would not.
    QHash<std::int64_t, std::size_t> m_index;
};

/// The local days from the range's start up to, not including, its end, one per calendar day:
/// a daylight-saving change neither skips nor repeats one.
std::vector<common::DateTime> rangeDays(const DateRange &range)
{
    // An end at or before the start gives an empty list.
    std::vector<common::DateTime> days;
    const common::DateTime start = range.start.toLocal();
    for (int i = 0;; ++i) {
        // Each day is counted from the start, not from the day before, and keeps the start's time
        // of day until it has been compared with the end. From the 10th at 15:00 to the 12th at
        // 10:00 this gives the 10th and the 11th, as the 12th at 15:00 is past the end.
        const common::DateTime time = start.addCalendarDays(i);
        if (!time.isBefore(range.end))
            break;
        days.push_back(TemporalCustomMetricEvaluator::dayKey(time));
    }
    return days;
}

// The pointer goes into the given vector, which has to outlive it. Of several metrics with the
// same name the first one counts.
const CustomMetric *firstNamed(const std::vector<CustomMetric> &metrics, const QString &name)
{
    for (const auto &metric : metrics) {
        if (metric.name == name)
            return &metric;
    }
    return nullptr;
}

// A metric without a script id matches no script and gives null, like one whose id is unknown.
const CustomTavroloScript *scriptOf(const std::vector<CustomTavroloScript> &scripts,
                                    const CustomMetric &metric)
{
    for (const auto &script : scripts) {
        if (metric.scriptId && script.id == *metric.scriptId)
            return &script;
    }
    return nullptr;
}

// The script metric's script; a validation failure naming the metric and its script id when
// none of the scripts is it.
const CustomTavroloScript &requiredScriptOf(const std::vector<CustomTavroloScript> &scripts,
                                            const CustomMetric &metric)
{
    const CustomTavroloScript *script = scriptOf(scripts, metric);
    if (!script)
        throw ScriptValidationException({QStringLiteral("Script not found for metric ")
                                         + metric.name + QStringLiteral(" with script ID ")
                                         + metric.scriptId.value_or(QString())});
    return *script;
}

/// The names in evaluation order: a script metric after the custom metrics its script uses.
class EvaluationOrder
{
public:
    EvaluationOrder(const std::vector<CustomMetric> &metrics,
                    const std::vector<CustomTavroloScript> &scripts)
        : m_metrics(metrics)
        , m_scripts(scripts)
    {}

    // Walks the dependencies depth first. If A is requested, its script uses B and B's script uses
    // C, the result is C, B, A, so the list can hold metrics that nobody requested. A metric
    // reached twice is listed once.
    QStringList resolve(const std::vector<const CustomMetric *> &requested)
    {
        for (const CustomMetric *metric : requested)
            visit(metric->name);
        return m_order;
    }

private:
    void visit(const QString &name)
    {
        if (m_visited.contains(name))
            return;
        // A name still in progress lies on the current path, so the path has come back to itself:
        // A uses B and B uses A visits A, B and then A again, which throws. Without this check the
        // recursion would not end.
        if (m_inProgress.contains(name))
            throw ScriptValidationException(
                {QStringLiteral("Circular dependency detected involving metric: ") + name});
        m_inProgress.insert(name);
        const CustomMetric *metric = firstNamed(m_metrics, name);
        // The recursion below looks a name up before visiting it, so this is reached only when a
        // requested metric is not among the metrics given to the constructor.
        if (!metric)
            throw MetricEvaluationException(QStringLiteral("Metric not found: ") + name);
        // Only scripts pull in dependencies here; a metric of another type is listed at the point
        // where it is reached.
        if (metric->type == CustomMetricType::Script) {
            if (const CustomTavroloScript *script = scriptOf(m_scripts, *metric)) {
                QStringList dependencies = script->usedMetrics;
                dependencies.removeDuplicates();
                for (const QString &dependency : dependencies) {
                    // A used name that is not a stored custom metric is passed over without an
                    // error, since it has no place in the evaluation order.
                    if (firstNamed(m_metrics, dependency))
                        visit(dependency);
                }
            } else {
                // The metric still enters the order. The evaluation loops look the script up again
                // and report the failure there, for this metric alone.
                logging::getLogger().warning(QStringLiteral("Script not found for metric ") + name);
            }
        }
        // Reached only after the dependencies have been appended, which is what puts them ahead of
        // this name.
        m_inProgress.remove(name);
        m_visited.insert(name);
        m_order << name;
    }

    // Both vectors are held by reference and must outlive the object. The callers build it as a
    // temporary and keep only the returned list.
    const std::vector<CustomMetric> &m_metrics;
    const std::vector<CustomTavroloScript> &m_scripts;
    QSet<QString> m_visited;
    QSet<QString> m_inProgress;
    QStringList m_order;
};

Json jsonOfRow(const Row &row)
{
    return metric_query::jsonFromValue(Value(row));
}

Json jsonOfRows(const Rows &rows)
{
    return common::jsonArrayOf<Json>(rows, jsonOfRow);
}

/// The day of a script's result element, read like a row's date.
std::optional<common::DateTime> elementDay(const Json &element)
{
    if (!element.is_object())
        return std::nullopt;
    // The element goes through a Value so that the same date lookup decides its day as for a
    // queried row.
    const Value value = metric_query::valueFromJson(element);
    const auto date = rowDate(value.toMap());
    if (!date)
        return std::nullopt;
    return TemporalCustomMetricEvaluator::dayKey(*date);
}

/// Stores a date script's dated values in the day maps, and under the metric's name the value
/// of the result variable its expression names.
void storeDateScriptValues(const Json &result,
                           const CustomTavroloScript &script,
                           const CustomMetric &metric,
                           DayMaps &days)
{
    // A result of another shape stores nothing and leaves the day maps as they were.
    if (!result.is_array())
        return;
    // The value is copied under the metric's own name only for a custom metric name with an
    // expression; an empty expression names no result variable.
    const bool mirrored =
        CustomMetricNameUtils::isCustomMetric(metric.name) && !metric.expression.isEmpty();
    for (const Json &element : result) {
        const auto day = elementDay(element);
        if (!day)
            continue;
        // A date script also reads the days before the range, so it can return elements for them.
        // Those without a map are dropped, so the result gains no extra days.
        Row *map = days.find(*day);
        if (!map)
            continue;
        for (const auto &variable : script.resultQuerableVariables) {
            const std::string key = variable.variable.toStdString();
            // A variable the element lacks leaves the day's present value alone instead of setting
            // it to null.
            if (!element.contains(key))
                continue;
            const Value value = metric_query::valueFromJson(element.at(key));
            // With the expression "load" and an element holding load = 5, the day's map gets load
            // = 5 and also 5 under the metric's name, where later metrics find it.
            map->set(variable.variable, value);
            if (mirrored && metric.expression == variable.variable)
                map->set(metric.name, value);
        }
    }
}

void logDebug(const QString &message)
{
    logging::getLogger().debug(message);
}

/// What went wrong while one metric was evaluated over a range, told in one warning line at the
/// end: a ten-year graph would otherwise log a line per variable and day.
struct EvaluationTrouble
{
    // Counts, per variable, the days on which it had no number. The map is sorted by name, which
    // keeps the warning's order stable.
    std::map<QString, int> missingVariableDays;
    int failedDays = 0;
    QString firstFailure;

    void log(const QString &metricName) const
    {
        QStringList parts;
        for (const auto &[variable, count] : missingVariableDays)
            parts << QStringLiteral(
                         "variable %1 NOT FOUND in context on %2 days, defaulting to 0.0")
                         .arg(variable)
                         .arg(count);
        if (failedDays > 0)
            parts << QStringLiteral("failed on %1 days: %2").arg(failedDays).arg(firstFailure);
        if (!parts.isEmpty())
            logging::getLogger().warning(QStringLiteral("Calculation metric ") + metricName
                                         + QStringLiteral(": ") + parts.join(QStringLiteral("; ")));
    }

    void fail(const QString &reason)
    {
        // Only the first reason is kept, the rest are just counted: three failures with the
        // reasons x, y and z are told as "failed on 3 days: x".
        if (failedDays++ == 0)
            firstFailure = reason;
    }
};

/// One calculation metric on every day of the range that has a map and passes its filters.
/// The expression is parsed once; what failed is told once for the whole range.
void evaluateCalculation(const CustomMetricEvaluator &evaluator,
                         const CustomMetric &metric,
                         const std::vector<common::DateTime> &rangeDays,
                         DayMaps &days)
{
    // A failed parse leaves this empty and keeps the message. The loop still runs, so that the
    // warning can tell on how many days the metric would have been evaluated.
    std::optional<ParsedExpression> parsed;
    QString parseError;
    try {
        parsed.emplace(evaluator.parse(metric.expression));
    } catch (const EvaluationException &error) {
        parseError = error.message();
    }
    auto &log = logging::getLogger();
    // Determined once, so that building and joining the debug texts costs nothing per variable and
    // day when debug output is off.
    const bool debugging = log.minimumLevel() <= logging::LogLevel::Debug;
    EvaluationTrouble trouble;
    VariableValues values;
    for (const auto &day : rangeDays) {
        Row *map = days.find(day);
        if (!map)
            continue;
        // The filters see the day's single map, including what earlier metrics wrote into it. On a
        // day that does not pass, the metric's name is not set at all, which differs from a value
        // of 0.
        if (!metric.filters.empty()
            && metric_query::applyFiltersToMaps({*map}, metric.filters).empty())
            continue;
        if (!parsed) {
            // Counted only after the filters, so filtered days do not show up as failures.
            trouble.fail(parseError);
            continue;
        }
        try {
            if (debugging) {
                logDebug(QStringLiteral("Evaluating metric ") + metric.name
                         + QStringLiteral(" with expression: ") + metric.expression);
                logDebug(QStringLiteral("Context keys: [") + map->keys().join(u", ")
                         + QStringLiteral("]"));
                logDebug(QStringLiteral("Looking for variables: [")
                         + parsed->variables().join(u", ") + QStringLiteral("]"));
            }
            // Every variable gets a value each day, so the map is reused without clearing.
            for (const QString &variable : parsed->variables()) {
                const Value *value = map->find(variable);
                // A null or a text counts as missing, just like an absent key. For a + b with a =
                // 2 and no b the day gets 2, and b's missing days go up by one.
                if (value && value->isNumber()) {
                    values[variable] = value->toDouble();
                    if (debugging)
                        logDebug(QStringLiteral("Found ") + variable + QStringLiteral(" = ")
                                 + metric_query::textForm(*value));
                } else {
                    values[variable] = 0.0;
                    ++trouble.missingVariableDays[variable];
                }
            }
            // The value goes into the same map the variables are read from, so a metric later in
            // the order can use it. If evaluate throws, nothing is set for the day.
            map->set(metric.name, parsed->evaluate(values));
        } catch (const std::exception &error) {
            // Caught per day, so one failing day does not keep the other days from getting their
            // values.
            trouble.fail(QString::fromUtf8(error.what()));
        }
    }
    trouble.log(metric.name);
}

// Every stored custom metric and script; none from a store that is not there.
struct StoredDefinitions
{
    std::vector<CustomMetric> metrics;
    std::vector<CustomTavroloScript> scripts;
};

// The stores are taken by value: the coroutine holds its own shared ownership, and they stay alive
// across both reads.
QCoro::Task<StoredDefinitions>
readDefinitions(std::shared_ptr<AbstractCustomMetricRepository> metricStore,
                std::shared_ptr<training::AbstractCustomScriptRepository> scriptStore)
{
    StoredDefinitions stored;
    // A null store counts as an empty one, so a caller finds no metrics or scripts instead of
    // failing.
    if (metricStore) {
        auto task = metricStore->getCustomMetrics();
        stored.metrics = co_await std::move(task);
    }
    if (scriptStore) {
        auto task = scriptStore->getScripts();
        stored.scripts = co_await std::move(task);
    }
    co_return stored;
}

} // namespace

// A repository passed in wins over the registry's; null asks the registry. The scripting engine is
// not fetched here but looked up on each evaluation, which copes with there being none.
TemporalCustomMetricEvaluator::TemporalCustomMetricEvaluator(
    runtime::ServiceRegistry &registry,
    std::shared_ptr<AbstractCustomMetricRepository> customMetricRepository,
    std::shared_ptr<training::AbstractCustomScriptRepository> customScriptRepository)
    : m_registry(registry)
    , m_metrics(customMetricRepository
                    ? std::move(customMetricRepository)
                    : preferringLocalOnly<AbstractCustomMetricRepository>(registry))
    , m_scripts(customScriptRepository
                    ? std::move(customScriptRepository)
                    : preferringLocalOnly<training::AbstractCustomScriptRepository>(registry))
{}

// The conversion to local time has to come before the cut to the day: 23:30 UTC on 4 May is 01:30
// on 5 May at UTC+2, so its key is the start of 5 May. Both sides of every day lookup must use
// this key.
common::DateTime TemporalCustomMetricEvaluator::dayKey(const common::DateTime &dateTime)
{
    return dateTime.toLocal().startOfDay();
}

// One custom metric among the used ones is enough for the longer history; a script without any
// used metrics gets the shorter. The count is positive, and callers negate it to step back from a
// date.
int TemporalCustomMetricEvaluator::requiredHistoryDays(const CustomTavroloScript &script)
{
    for (const QString &metric : script.usedMetrics) {
        if (CustomMetricNameUtils::isCustomMetric(metric))
            return 180;
    }
    return 90;
}

QCoro::Task<Rows> TemporalCustomMetricEvaluator::fetchHistory(CustomTavroloScript script,
                                                              DateRange range) const
{
    // Without metrics there is nothing to ask for, so no query is run.
    if (script.usedMetrics.isEmpty())
        co_return Rows{};
    metric_query::MetricQueryParameters parameters;
    parameters.metrics = script.usedMetrics;
    parameters.range = range;
    // A failed query is not caught here. Each caller decides whether it ends the evaluation or
    // leads to a fallback.
    auto task = metric_query_engine::tavroloMetricQuery(std::move(parameters), m_registry);
    co_return co_await std::move(task);
}

// Names without a stored metric are skipped silently, unlike in evaluateCustomMetricsForDate,
// which then gives up. The rows also keep the days of dataPoints outside the range and the values
// of dependencies that were not requested.
QCoro::Task<Rows> TemporalCustomMetricEvaluator::evaluateTemporalMetricsForDateRange(
    QStringList metricNames, DateRange range, Rows dataPoints) const
{
    auto reading = readDefinitions(m_metrics, m_scripts);
    const auto [metrics, scripts] = co_await std::move(reading);
    // Points into the metrics read above, which live in the coroutine's frame until the end. The
    // order follows the store, not metricNames.
    std::vector<const CustomMetric *> requested;
    for (const auto &metric : metrics) {
        if (metricNames.contains(metric.name))
            requested.push_back(&metric);
    }
    // A circular dependency throws here, outside the per-metric handlers, and so ends the whole
    // call.
    const QStringList order = EvaluationOrder(metrics, scripts).resolve(requested);
    const CustomMetricEvaluator evaluator;

    DayMaps days;
    // The data points have to be merged first: addRangeDays adds a row only where a day has none
    // yet.
    days.mergeRows(dataPoints);
    const std::vector<common::DateTime> inRange = rangeDays(range);
    days.addRangeDays(inRange);

    // One history per date script for the whole call.
    auto &log = logging::getLogger();
    QHash<QString, Rows> histories;
    for (const CustomMetric *metric : requested) {
        if (metric->type != CustomMetricType::Script)
            continue;
        const CustomTavroloScript *script = scriptOf(scripts, *metric);
        if (!script) {
            log.warning(QStringLiteral("Script not found for metric ") + metric->name
                        + QStringLiteral(" with script ID ")
                        + metric->scriptId.value_or(QString()));
            continue;
        }
        // The key is the script's id, so several metrics served by one script share a single
        // query.
        if (script->type != ScriptType::Date || histories.contains(script->id))
            continue;
        // The script needs days before the range to work from. For 1 to 8 April of a non-leap year
        // and 90 days, the query runs from 1 January to 9 April.
        const int back = requiredHistoryDays(*script);
        auto task = fetchHistory(
            *script, {range.start.addCalendarDays(-back), range.end.addCalendarDays(1)});
        histories.insert(script->id, co_await std::move(task));
    }

    const auto scriptEvaluator = m_registry.tryFind<scripting::CustomScriptEvaluator>();
    // The order matters because every metric reads from the day maps what the ones before it have
    // written.
    for (const QString &name : order) {
        const CustomMetric *metric = firstNamed(metrics, name);
        if (!metric)
            continue;
        if (metric->type == CustomMetricType::Calculation) {
            evaluateCalculation(evaluator, *metric, inRange, days);
            continue;
        }
        if (metric->type != CustomMetricType::Script)
            continue;
        // Failures are caught per metric: the rows keep what earlier metrics wrote, and the loop
        // goes on with the next one.
        try {
            const CustomTavroloScript &script = requiredScriptOf(scripts, *metric);
            // Without a scripting engine no script gives values.
            if (!scriptEvaluator)
                continue;
            const CustomTavroloScript copy = script;
            if (copy.type == ScriptType::Date) {
                auto task =
                    scriptEvaluator->evaluateDateScript(copy, jsonOfRows(histories.value(copy.id)));
                const ScriptRunResult result = co_await std::move(task);
                // A run that reports errors stores nothing, even if it also returned a value.
                if (!result.errors.isEmpty()) {
                    log.error(QStringLiteral("Date script evaluation errors: [")
                              + result.errors.join(u", ") + QStringLiteral("]"));
                    continue;
                }
                storeDateScriptValues(result.value, copy, *metric, days);
                continue;
            }
            // The script works on a copy of the day maps, so they stay untouched while it runs or
            // if it throws. The copy may replace them afterwards only because the call fills rows
            // in place, without adding, removing or reordering any; DayMaps finds its days by
            // position.
            auto parameters = std::make_shared<Rows>(days.maps());
            auto task = evaluateScriptReturningMapOnParameters(copy, parameters);
            const ScriptRunResult result = co_await std::move(task);
            // The run completed the day maps with the script's used metrics.
            if (parameters->size() == days.maps().size())
                days.maps() = std::move(*parameters);
            // A run that threw or found no scripting engine comes back as an empty array, for
            // which the loop below does nothing.
            if (!result.value.is_array())
                continue;
            for (const Json &element : result.value) {
                // Unlike a date script, whose declared result variables alone are stored, every
                // key of the element goes into the day's map. Of two elements for the same day the
                // later one wins, key by key.
                const auto day = elementDay(element);
                Row *map = day ? days.find(*day) : nullptr;
                if (!map)
                    continue;
                for (const auto &[key, value] : element.items())
                    map->set(QString::fromStdString(key), metric_query::valueFromJson(value));
            }
        } catch (const std::exception &error) {
            log.error(QStringLiteral("Failed to evaluate metric ") + name + QStringLiteral(": ")
                          + QString::fromUtf8(error.what()) + QStringLiteral(", "),
                      QString::fromUtf8(error.what()));
        }
    }
    // maps() returns a reference, so without the move the rows would be copied. They leave in
    // order of creation, not sorted by date.
    co_return std::move(days.maps());
}

// An unknown name, a circular dependency or a failed read of the definitions gives an empty
// result, while a failing script only leaves out its own values. The result also holds
// dependencies and the scripts' result variables, not just the requested names.
QCoro::Task<TemporalCustomMetricEvaluationResult>
TemporalCustomMetricEvaluator::evaluateCustomMetricsForDate(QStringList metricNames,
                                                            common::DateTime date) const
{
    auto &log = logging::getLogger();
    TemporalCustomMetricEvaluationResult result;
    try {
        auto reading = readDefinitions(m_metrics, m_scripts);
        const auto [metrics, scripts] = co_await std::move(reading);
        std::vector<const CustomMetric *> requested;
        bool missing = false;
        for (const QString &name : metricNames) {
            if (const CustomMetric *metric = firstNamed(metrics, name)) {
                requested.push_back(metric);
            } else {
                log.error(QStringLiteral("Metric not found: ") + name);
                // The loop goes on after the first miss, so that every unknown name gets logged
                // before the call gives up.
                missing = true;
            }
        }
        if (missing)
            co_return TemporalCustomMetricEvaluationResult{};
        QStringList order;
        try {
            order = EvaluationOrder(metrics, scripts).resolve(requested);
        } catch (const ScriptValidationException &error) {
            // This exception carries a list of errors. Its handler has to stand before the general
            // one, because the first matching handler is taken.
            log.error(error.errors().join(u", "));
            co_return TemporalCustomMetricEvaluationResult{};
        } catch (const std::exception &error) {
            log.error(QString::fromUtf8(error.what()));
            co_return TemporalCustomMetricEvaluationResult{};
        }
        const auto scriptEvaluator = m_registry.tryFind<scripting::CustomScriptEvaluator>();
        for (const QString &name : order) {
            // Not checked for null, because the ordering throws for a name it cannot find.
            const CustomMetric *metric = firstNamed(metrics, name);
            // Only scripts are run for a single date; another metric gets a null entry.
            // completeUsedCustomMetrics skips such nulls, so they do not overwrite a parameter's
            // value.
            if (metric->type != CustomMetricType::Script) {
                result.values.insert(name, nullptr);
                continue;
            }
            try {
                const CustomTavroloScript &script = requiredScriptOf(scripts, *metric);
                if (!scriptEvaluator)
                    continue;
                const CustomTavroloScript copy = script;
                ScriptRunResult run;
                const bool dateScript = copy.type == ScriptType::Date;
                try {
                    if (dateScript) {
                        // The history up to the date, the values found so far on its day.
                        auto historyTask =
                            fetchHistory(copy,
                                         {date.addCalendarDays(-requiredHistoryDays(copy)),
                                          date.addCalendarDays(1)});
                        Rows history = co_await std::move(historyTask);
                        // The query does not know the values computed in this call, so they are
                        // written into the target day's row before the script sees it. They
                        // replace fetched values of the same name.
                        if (!result.values.isEmpty()) {
                            const auto sameDay = std::ranges::find_if(history, [&](const Row &row) {
                                const auto rowDay = rowDate(row);
                                return rowDay && dayKey(*rowDay) == dayKey(date);
                            });
                            // Works on a copy of the day's first row, which is then put back in
                            // its place. If the history has no row for the day, a new one with the
                            // date goes to the end.
                            Row target =
                                sameDay != history.end()
                                    ? *sameDay
                                    : Row{{QStringLiteral("date"), date},
                                          {QStringLiteral("targetDate"), date.toIso8601String()}};
                            for (auto it = result.values.cbegin(); it != result.values.cend(); ++it)
                                target.set(it.key(), it.value());
                            if (sameDay != history.end())
                                *sameDay = std::move(target);
                            else
                                history.push_back(std::move(target));
                        }
                        auto task = scriptEvaluator->evaluateDateScript(copy, jsonOfRows(history));
                        run = co_await std::move(task);
                        if (!run.errors.isEmpty()) {
                            log.error(QStringLiteral("Date script evaluation errors: [")
                                      + run.errors.join(u", ") + QStringLiteral("]"));
                            // Turns reported errors into an exception, so they take the same way
                            // out as a thrown failure and the run's value is not used.
                            throw ScriptExecutionException(run.errors.join(u", "));
                        }
                    } else {
                        // The parameter: the target date, the used metrics of that day and
                        // the values found so far.
                        Row base;
                        if (!copy.usedMetrics.isEmpty()) {
                            // Tells a failed query, which leaves this empty, from one that
                            // succeeded without rows. Either way the script still runs with the
                            // target date and the values found so far; only the failure is logged.
                            std::optional<Rows> rows;
                            QString failure;
                            try {
                                // The window is one calendar day from the date's own time of day,
                                // not from midnight.
                                auto baseTask = fetchHistory(copy, {date, date.addCalendarDays(1)});
                                rows = co_await std::move(baseTask);
                            } catch (const std::exception &error) {
                                failure = QString::fromUtf8(error.what());
                            }
                            if (!rows)
                                log.warning(QStringLiteral("Could not fetch base data for script: ")
                                            + failure);
                            else if (!rows->empty())
                                base = rows->front();
                        }
                        Json map = Json::object();
                        // Filled from the weakest source to the strongest: the target date, then
                        // the fetched row, then the computed values. If the row has a = 1 and an
                        // earlier script gave a = 2, the script reads 2.
                        map["targetDate"] = date.toIso8601String().toStdString();
                        map.update(jsonOfRow(base));
                        for (auto it = result.values.cbegin(); it != result.values.cend(); ++it)
                            map[it.key().toStdString()] = metric_query::jsonFromValue(it.value());
                        auto task = scriptEvaluator->evaluateSingle(copy, map);
                        run = co_await std::move(task);
                        if (!run.errors.isEmpty()) {
                            log.error(QStringLiteral("Script evaluation errors: [")
                                      + run.errors.join(u", ") + QStringLiteral("]"));
                            throw ScriptExecutionException(run.errors.join(u", "));
                        }
                    }
                } catch (const std::exception &error) {
                    log.error((dateScript
                                   ? QStringLiteral("Error evaluating date script ") + copy.name
                                   : QStringLiteral("Error evaluating script metric ") + name)
                              + QStringLiteral(": ") + QString::fromUtf8(error.what()));
                    // Thrown on to the outer handler, which skips storing and moves to the next
                    // metric. This handler only adds which kind of script failed.
                    throw;
                }
                const Json *values = &run.value;
                // Declared outside the branch because values may point to it until the variables
                // have been read.
                Json dated;
                // An array can cover many days, so only the elements of the target day are merged,
                // a later one winning key by key. Elements without a date compare unequal and drop
                // out. If none matches, the object stays empty and no value is stored.
                if (run.value.is_array()) {
                    dated = Json::object();
                    for (const Json &element : run.value) {
                        if (elementDay(element) == dayKey(date))
                            dated.update(element);
                    }
                    values = &dated;
                }
                // Neither an object nor an array, a null for example, has no variables to read.
                if (!values->is_object())
                    continue;
                for (const auto &variable : copy.resultQuerableVariables) {
                    const std::string key = variable.variable.toStdString();
                    if (!values->contains(key))
                        continue;
                    const Value value = metric_query::valueFromJson(values->at(key));
                    // Stored at once, so the next script in the order already receives it. The
                    // metric's own name gets the same value if its expression names this variable.
                    result.values.insert(variable.variable, value);
                    if (CustomMetricNameUtils::isCustomMetric(name)
                        && metric->expression == variable.variable)
                        result.values.insert(name, value);
                }
            } catch (const std::exception &error) {
                log.error(QStringLiteral("Failed to evaluate metric ") + name + QStringLiteral(": ")
                          + QString::fromUtf8(error.what()));
            }
        }
    } catch (const std::exception &error) {
        // A failure outside the per-metric handlers, such as in reading the definitions, also
        // discards any values already collected.
        log.error(QStringLiteral("Error in temporal custom metric evaluation: ")
                  + QString::fromUtf8(error.what()));
        co_return TemporalCustomMetricEvaluationResult{};
    }
    co_return result;
}

// Runs one date script directly, without looking at stored metrics. A script of another type is
// answered with an error in the result, whereas a failing history query throws to the caller.
QCoro::Task<ScriptRunResult>
TemporalCustomMetricEvaluator::evaluateScriptForDateRange(CustomTavroloScript script,
                                                          DateRange range) const
{
    if (script.type != ScriptType::Date)
        co_return ScriptRunResult{.value = Json::array(),
                                  .errors = {QStringLiteral("Script is not a date-type script")}};
    const int back = requiredHistoryDays(script);
    auto historyTask = fetchHistory(script, {range.start.addCalendarDays(-back), range.end});
    const Rows history = co_await std::move(historyTask);
    // Several history rows of one day become one, and days of the range without data still get a
    // row holding their date, so the script finds every day of the range in its input.
    DayMaps days;
    days.mergeRows(history);
    days.addRangeDays(rangeDays(range));
    const auto scriptEvaluator = m_registry.tryFind<scripting::CustomScriptEvaluator>();
    // No scripting engine is not an error: the result is an empty array with no messages.
    if (!scriptEvaluator)
        co_return ScriptRunResult{.value = Json::array(), .errors = {}};
    auto task = scriptEvaluator->evaluateDateScript(std::move(script), jsonOfRows(days.maps()));
    co_return co_await std::move(task);
}

namespace {

/// The parameters' dates (none where a parameter holds no date) and their distinct days, in
/// order.
struct ParameterDays
{
    // Runs parallel to the parameters: entry i belongs to parameter i.
    std::vector<std::optional<common::DateTime>> dates;
    // Day starts, sorted ascending. With two parameters on 5 May and one on 3 May, dates has three
    // entries and this has two, 3 May and 5 May.
    std::vector<common::DateTime> distinct;
};

ParameterDays parameterDays(const Rows &parameters)
{
    ParameterDays days;
    for (const Row &parameter : parameters) {
        const auto date = rowDate(parameter);
        if (!date) {
            logging::getLogger().warning(QStringLiteral("Could not extract date from parameter: ")
                                         + metric_query::textForm(Value(parameter)));
            // The empty entry keeps the later dates aligned with their parameters.
            days.dates.emplace_back();
            continue;
        }
        days.dates.emplace_back(*date);
        const common::DateTime key = TemporalCustomMetricEvaluator::dayKey(*date);
        if (std::ranges::find(days.distinct, key) == days.distinct.end())
            days.distinct.push_back(key);
    }
    // The caller takes the first and the last day as the bounds of its query, which needs them
    // sorted.
    std::ranges::sort(days.distinct);
    return days;
}

/// Fills each parameter's missing values of the metrics from the row of its day.
void completeFromDays(Rows &parameters,
                      const std::vector<std::optional<common::DateTime>> &dates,
                      const Rows &batched,
                      const QStringList &metrics)
{
    DayMaps byDay;
    for (const Row &row : batched) {
        // Here a later row of the same day replaces the earlier one as a whole, rather than being
        // merged into it as in mergeRows.
        if (const auto date = rowDate(row))
            byDay.findOrAdd(TemporalCustomMetricEvaluator::dayKey(*date)) = row;
    }
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const Row *row =
            dates[i] ? byDay.find(TemporalCustomMetricEvaluator::dayKey(*dates[i])) : nullptr;
        if (!row)
            continue;
        // A parameter with its own distance of 5 keeps it even if its day has 12; one whose
        // distance is null or absent gets the 12.
        for (const QString &metric : metrics) {
            // A value the map holds is its own (a session's, not its day's).
            if (const Value *own = parameters[i].find(metric); own && !own->isNull())
                continue;
            if (const Value *value = row->find(metric))
                parameters[i].set(metric, *value);
        }
    }
}

/// The custom metrics among the metrics, each once.
QStringList customMetricsOf(const QStringList &metrics)
{
    QStringList custom;
    for (const QString &metric : metrics) {
        if (CustomMetricNameUtils::isCustomMetric(metric) && !custom.contains(metric))
            custom << metric;
    }
    return custom;
}

/// A custom metric's value of a day as the script reads it among its pre-calculated values.
Json preCalculatedEntry(const QString &name, const common::DateTime &date, const Value &value)
{
    Json entry = Json::object();
    entry["metric"] = name.toStdString();
    entry["date"] = date.toIso8601String().toStdString();
    entry["value"] = metric_query::jsonFromValue(value);
    entry["parameter_date"] = date.toIso8601String().toStdString();
    // The value is repeated under the full name and under the name without its prefix, so a script
    // can read it either way.
    entry[name.toStdString()] = metric_query::jsonFromValue(value);
    entry[CustomMetricNameUtils::withoutPrefix(name).toStdString()] =
        metric_query::jsonFromValue(value);
    return entry;
}

/// Sets each parameter's custom metrics, with and without their prefix, from the evaluated row
/// of its day, and adds each value that is not null to the pre-calculated ones.
void completeCustomFromDays(Rows &parameters,
                            const std::vector<std::optional<common::DateTime>> &dates,
                            Rows evaluated,
                            const QStringList &custom,
                            Json &preCalculated)
{
    // The evaluated rows were taken by value, so they can be moved into the day index instead of
    // being copied.
    DayMaps byDay;
    for (Row &row : evaluated) {
        if (const auto date = rowDate(row))
            byDay.findOrAdd(TemporalCustomMetricEvaluator::dayKey(*date)) = std::move(row);
    }
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        // The default date is only a filler: without a date of its own the parameter gets no row
        // and is skipped.
        const common::DateTime day =
            dates[i] ? TemporalCustomMetricEvaluator::dayKey(*dates[i]) : common::DateTime();
        const Row *row = dates[i] ? byDay.find(day) : nullptr;
        if (!row)
            continue;
        for (const QString &name : custom) {
            const Value *value = row->find(name);
            if (!value)
                continue;
            // Overwrites what the parameter held, unlike completeFromDays, which keeps its own
            // values. A null is set here too but gets no pre-calculated entry. Two parameters on
            // the same day each add their own entries.
            parameters[i].set(name, *value);
            parameters[i].set(CustomMetricNameUtils::withoutPrefix(name), *value);
            if (!value->isNull())
                preCalculated.push_back(preCalculatedEntry(name, day, *value));
        }
    }
}

} // namespace

// Writes into the shared rows, so the caller sees the completed values once the task is done; no
// row is added or removed. dates must have one entry per parameter.
QCoro::Task<void> TemporalCustomMetricEvaluator::completeUsedMetrics(
    CustomTavroloScript script,
    DateRange span,
    std::shared_ptr<Rows> parameters,
    std::vector<std::optional<common::DateTime>> dates) const
{
    // The failure is noted here and handled after the try block, because co_await is not allowed
    // inside a catch handler and the fallback has to await its queries.
    std::optional<Rows> batched;
    QString batchFailure;
    try {
        auto task = fetchHistory(script, span);
        batched = co_await std::move(task);
    } catch (const std::exception &error) {
        batchFailure = QString::fromUtf8(error.what());
    }
    // A query that succeeds without rows counts as done and does not lead to the fallback.
    if (batched) {
        completeFromDays(*parameters, dates, *batched, script.usedMetrics);
        co_return;
    }
    logging::getLogger().warning(
        QStringLiteral("Batched query failed, falling back to per-date queries: ") + batchFailure);
    // One query per parameter and metric, over the day from its own time.
    for (std::size_t i = 0; i < parameters->size(); ++i) {
        if (!dates[i])
            continue;
        for (const QString &metric : script.usedMetrics) {
            if (const Value *own = (*parameters)[i].find(metric); own && !own->isNull())
                continue;
            metric_query::MetricQueryParameters one;
            one.metrics = {metric};
            one.range = {*dates[i], dates[i]->addCalendarDays(1)};
            // The fallback queries run one after another and are not caught here. A failure among
            // them ends the completion and surfaces in evaluateScriptReturningMapOnParameters.
            auto task = metric_query_engine::tavroloMetricQuery(std::move(one), m_registry);
            const Rows rows = co_await std::move(task);
            if (!rows.empty())
                (*parameters)[i].set(metric, rows.front().value(metric));
        }
    }
}

// Together with the range evaluation this is a recursion: evaluating a custom metric can run
// another script that uses custom metrics of its own. It ends because each level asks only for
// what its script uses, and a circular dependency is stopped when the order is resolved.
QCoro::Task<Json> TemporalCustomMetricEvaluator::completeUsedCustomMetrics(
    QStringList custom,
    DateRange span,
    std::shared_ptr<Rows> parameters,
    std::vector<std::optional<common::DateTime>> dates) const
{
    Json preCalculated = Json::array();
    std::optional<Rows> evaluated;
    QString batchFailure;
    try {
        // Starts without data points, so the evaluated rows hold their dates and whatever the
        // metrics write.
        auto task = evaluateTemporalMetricsForDateRange(custom, span, {});
        evaluated = co_await std::move(task);
    } catch (const std::exception &error) {
        batchFailure = QString::fromUtf8(error.what());
    }
    if (evaluated) {
        completeCustomFromDays(*parameters, dates, std::move(*evaluated), custom, preCalculated);
        co_return preCalculated;
    }
    logging::getLogger().warning(QStringLiteral("Batched custom metric evaluation failed, falling "
                                                "back to per-date evaluation: ")
                                 + batchFailure);
    for (std::size_t i = 0; i < parameters->size(); ++i) {
        if (!dates[i])
            continue;
        auto task = evaluateCustomMetricsForDate(custom, *dates[i]);
        // This call logs a failure and returns an empty result instead of throwing, so a date that
        // fails adds nothing and the next one is still tried.
        const auto values = co_await std::move(task);
        // Covers every value found for the date, including result variables and dependencies, not
        // only the names in custom. A null leaves the parameter's present value in place.
        for (auto it = values.values.cbegin(); it != values.values.cend(); ++it) {
            if (it.value().isNull())
                continue;
            (*parameters)[i].set(it.key(), it.value());
            if (CustomMetricNameUtils::isCustomMetric(it.key()))
                (*parameters)[i].set(CustomMetricNameUtils::withoutPrefix(it.key()), it.value());
            // In this fallback the entry carries the parameter's own time, while the batched way
            // gives the start of its day.
            preCalculated.push_back(preCalculatedEntry(it.key(), *dates[i], it.value()));
        }
    }
    co_return preCalculated;
}

// Completes the parameters in place and then runs the script on them. Failures come back as an
// error text with an empty array, not as an exception, and rows are neither added nor removed; the
// range evaluation relies on both.
QCoro::Task<ScriptRunResult> TemporalCustomMetricEvaluator::evaluateScriptReturningMapOnParameters(
    CustomTavroloScript script, std::shared_ptr<Rows> parameters) const
{
    auto &log = logging::getLogger();
    try {
        const ParameterDays days = parameterDays(*parameters);
        Json preCalculated = Json::array();
        // Without a single dated parameter there is no span to query, so the script runs on the
        // parameters as they came.
        if (!days.distinct.empty()) {
            // One span covers all days, gaps included: 3 May and 5 May give 3 May up to, not
            // including, 6 May, so the 4th is fetched too and matches no parameter.
            const DateRange span{days.distinct.front(), days.distinct.back().addCalendarDays(1)};
            if (!script.usedMetrics.isEmpty()) {
                logDebug(QStringLiteral("Batching query for %1 metrics across %2 unique dates: ")
                             .arg(script.usedMetrics.size())
                             .arg(days.distinct.size())
                         + days.distinct.front().toString() + QStringLiteral(" - ")
                         + days.distinct.back().toString());
                // Runs before the custom metrics are evaluated, so for a custom metric the
                // evaluated value replaces one the query may have supplied.
                auto completed = completeUsedMetrics(script, span, parameters, days.dates);
                co_await std::move(completed);
            }
            const QStringList custom = customMetricsOf(script.usedMetrics);
            if (!custom.isEmpty()) {
                logDebug(QStringLiteral("Batching custom metric evaluation for %1 metrics across "
                                        "%2 dates")
                             .arg(custom.size())
                             .arg(days.distinct.size()));
                auto evaluated = completeUsedCustomMetrics(custom, span, parameters, days.dates);
                preCalculated = co_await std::move(evaluated);
            }
        }
        const auto scriptEvaluator = m_registry.tryFind<scripting::CustomScriptEvaluator>();
        // By now the parameters are already completed, so a caller still gains the used metrics
        // when there is no engine to run the script.
        if (!scriptEvaluator)
            co_return ScriptRunResult{.value = Json::array(), .errors = {}};
        auto task = scriptEvaluator->evaluateSessionScript(
            std::move(script), jsonOfRows(*parameters), std::move(preCalculated));
        // Awaited inside the try block, so that a failure of the run reaches the handler below
        // instead of the caller.
        co_return co_await std::move(task);
    } catch (const std::exception &error) {
        const QString text = QString::fromUtf8(error.what());
        log.error(QStringLiteral("Error in temporal script evaluation: ") + text);
        co_return ScriptRunResult{
            .value = Json::array(),
            .errors = {QStringLiteral("Temporal script evaluation error: ") + text}};
    }
}

} // namespace tavrolo::custom_metrics
