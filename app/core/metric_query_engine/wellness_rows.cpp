/*
 * Builds query rows from readiness scores by matching each requested variable against a fixed
 * table of names and reader functions. The coroutine awaits the source once for the whole range
 * and then makes the rows in the order of the scores. Exceptions end here as a logged warning, so
 * a caller gets a plain list either way and cannot tell a failed read from a range without scores.
 */
#include "core/metric_query_engine/wellness_rows.h"

#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <array>
#include <exception>

namespace tavrolo::metric_query_engine {

using metric_query::Value;

namespace {

struct WellnessField
{
    const char *variable;
    Value (*read)(const ReadinessRowValues &score);
};

// An unset component becomes a default Value, so the row still carries the key for it.
Value optionalReal(const std::optional<double> &value)
{
    return value ? Value(*value) : Value();
}

const std::array<WellnessField, 6> wellnessFields{{
    {"wellness.readiness_score",
     [](const ReadinessRowValues &s) { return Value(static_cast<double>(s.score)); }},
    {"wellness.readiness_sleep", [](const ReadinessRowValues &s) { return optionalReal(s.sleep); }},
    {"wellness.readiness_hrv", [](const ReadinessRowValues &s) { return optionalReal(s.hrv); }},
    {"wellness.readiness_rhr", [](const ReadinessRowValues &s) { return optionalReal(s.rhr); }},
    {"wellness.readiness_tsb", [](const ReadinessRowValues &s) { return optionalReal(s.tsb); }},
    {"wellness.readiness_confidence",
     [](const ReadinessRowValues &s) { return Value(s.confidence); }},
}};

Row rowFor(const ReadinessRowValues &score, const QStringList &variables)
{
    Row row;
    row.append(QStringLiteral("date"), score.date.toLocal().startOfDay());
    for (const QString &variable : variables) {
        // A name that is not in the table adds no key to the row, unlike a known variable whose
        // reading is unset.
        for (const auto &field : wellnessFields) {
            if (variable == QLatin1String(field.variable)) {
                row.set(variable, field.read(score));
                break;
            }
        }
    }
    return row;
}

} // namespace

QCoro::Task<std::vector<FetchedItem>>
queryWellnessMetrics(ReadinessSource *source, QStringList variables, DateRange range)
{
    std::vector<FetchedItem> rows;
    if (!source)
        co_return rows;
    std::exception_ptr failure;
    try {
        const std::vector<ReadinessRowValues> scores =
            co_await source->calculateReadinessRange(range);
        // A throw from the awaited call leaves the list empty; a partial list can come only from a
        // throw inside this loop.
        rows.reserve(scores.size());
        for (const auto &score : scores)
            rows.emplace_back(rowFor(score, variables));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        const runtime::ErrorDescription error = runtime::describeError(failure);
        logging::getLogger().warning(QStringLiteral("Could not compute readiness range for ")
                                         + range.start.toIso8601String() + QStringLiteral(" - ")
                                         + range.end.toIso8601String(),
                                     error.type + QStringLiteral(": ") + error.message,
                                     QString());
    }
    co_return rows;
}

} // namespace tavrolo::metric_query_engine
