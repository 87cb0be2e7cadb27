/*
 * Reads the stress tables of a date range and turns their rows into StressModel values or into
 * flat rows of named values. getStressForRange maps Oura, Polar and Garmin rows to models, and
 * getStressForRangeMap filters those by provider and converts them. Intervals rows skip the model:
 * they are mapped straight to named values, and only when one of their variables is asked for.
 * fetchStressRows is the entry that unpacks a metric query request into these calls.
 */
#include "features/stress/stress_queries.h"

#include "data/database/dated_rows.h"
#include "data/database/garmin_stress_entities_table.h"
#include "data/database/intervals_stresses_table.h"
#include "data/database/oura_stress_entities_table.h"
#include "data/database/polar_cardio_load_entities_table.h"

#include <QSet>

#include <nlohmann/json.hpp>

#include <cmath>

namespace tavrolo::stress {

namespace {
using common::DateTime;
using metric_query::Row;
using metric_query::Value;

// A missing reading becomes an empty Value, so its key can stay in the row.
template<typename T>
Value answerValue(const std::optional<T> &value)
{
    return value ? Value(*value) : Value();
}
} // namespace

StressModel stressFromOura(const database::OuraStressEntity &row)
{
    StressModel model;
    model.id = row.id;
    model.date = row.date;
    model.stressHigh = row.stressHigh;
    model.recoveryHigh = row.recoveryHigh;
    model.daySummary = row.daySummary;
    model.integration = QStringLiteral("oura");
    model.resilienceLevel = row.level;
    return model;
}

// stressHigh and recoveryHigh keep their default of 0, since this row supplies only cardio-load
// figures.
StressModel stressFromPolar(const database::PolarCardioLoadEntity &row)
{
    StressModel model;
    model.id = row.id;
    model.date = row.date;
    model.daySummary = QString();
    model.integration = QStringLiteral("polar");
    model.cardioLoad = row.cardioLoad;
    model.strain = row.strain;
    model.tolerance = row.tolerance;
    model.cardioLoadRatio = row.cardioLoadRatio;
    model.veryLowLevel = row.veryLowLevel;
    model.lowLevel = row.lowLevel;
    model.mediumLevel = row.mediumLevel;
    model.highLevel = row.highLevel;
    model.veryHighLevel = row.veryHighLevel;
    model.cardioLoadStatus = row.cardioLoadStatus;
    return model;
}

// Derives the totals and the day's summary from the single readings: each integer above 70 adds 60
// to high, each below 30 adds 60 to recovery, and 30 to 70 inclusive adds to neither. Readings of
// 80, 75, 20 and 50 give high 120 and recovery 60, which is "Elevated stress" because 120 is not
// more than 2 × 60.
StressModel stressFromGarmin(const database::GarminStressEntity &row)
{
    double high = 0;
    double recovery = 0;
    // Parsed with a reader that keeps 80 and 80.0 apart: only integer readings count.
    const nlohmann::json levels =
        nlohmann::json::parse(row.timeOffsetStressLevelValues.toStdString(), nullptr, false);
    // With exceptions turned off, text that can't be parsed gives a discarded value, which is not
    // an object. Both totals then stay 0 and the day reads "Balanced".
    if (levels.is_object()) {
        for (const auto &value : levels) {
            if (!value.is_number_integer())
                continue;
            const auto level = value.get<std::int64_t>();
            if (level > 70)
                high += 60;
            else if (level < 30)
                recovery += 60;
        }
    }
    StressModel model;
    model.id = row.id;
    model.date = row.date;
    model.stressHigh = high;
    model.recoveryHigh = recovery;
    // The strictest test must come first, as a high above twice the recovery also passes the
    // second one. With no recovery at all, a single high reading is enough for "High stress day".
    // Equal totals fall through to "Balanced".
    model.daySummary = high > 2 * recovery ? QStringLiteral("High stress day")
                       : high > recovery   ? QStringLiteral("Elevated stress")
                       : recovery > high   ? QStringLiteral("Good recovery")
                                           : QStringLiteral("Balanced");
    model.integration = QStringLiteral("garmin");
    return model;
}

// The three "intervals_" keys are in every row, empty when there is no reading. The shorter names
// are added only when asked for, and repeat the same value, so a row can carry one reading under
// two keys.
Row intervalsStressRow(const database::IntervalsStressEntity &row, const QStringList &variables)
{
    Row result{{QStringLiteral("domainType"), "stress"},
               {QStringLiteral("stress.id"), row.id},
               {QStringLiteral("stress.date"), row.date.millisecondsSinceEpoch()},
               {QStringLiteral("stress.integration"), "intervals"},
               {QStringLiteral("stress.intervals_fatigue"), answerValue(row.fatigue)},
               {QStringLiteral("stress.intervals_soreness"), answerValue(row.soreness)},
               {QStringLiteral("stress.intervals_mood"), answerValue(row.mood)}};
    if (variables.contains(QStringLiteral("stress.fatigue")))
        result.append(QStringLiteral("stress.fatigue"), answerValue(row.fatigue));
    if (variables.contains(QStringLiteral("stress.soreness")))
        result.append(QStringLiteral("stress.soreness"), answerValue(row.soreness));
    if (variables.contains(QStringLiteral("stress.mood")))
        result.append(QStringLiteral("stress.mood"), answerValue(row.mood));
    return result;
}

// Each read is awaited before the next begins. The result is Oura's models, then Polar's, then
// Garmin's, with no sorting across providers. An error in one read ends the whole call without a
// partial result.
QCoro::Task<std::vector<StressModel>>
getStressForRange(std::shared_ptr<database::TavroloDatabase> database, DateTime start, DateTime end)
{
    using namespace database;
    auto oura = newestWithin<OuraStressEntities>(database, start, end, &stressFromOura);
    std::vector<StressModel> models = co_await std::move(oura);
    auto polar = newestWithin<PolarCardioLoadEntities>(database, start, end, &stressFromPolar);
    std::ranges::move(co_await std::move(polar), std::back_inserter(models));
    auto garmin = newestWithin<GarminStressEntities>(database, start, end, &stressFromGarmin);
    std::ranges::move(co_await std::move(garmin), std::back_inserter(models));
    co_return models;
}

QCoro::Task<std::vector<Row>>
getStressForRangeMap(std::shared_ptr<database::TavroloDatabase> database,
                     DateTime start,
                     DateTime end,
                     std::optional<QStringList> integrations,
                     std::optional<QStringList> variables)
{
    // For providers, no list and an empty list both mean all of them. For variables, both mean
    // that none was asked for, which leaves the intervals rows out.
    const QStringList providers = integrations.value_or(QStringList{});
    const QStringList asked = variables.value_or(QStringList{});
    std::vector<Row> rows;
    const std::vector<StressModel> models = co_await getStressForRange(database, start, end);
    // The filter runs after the reads, so the three tables are queried even when only one provider
    // is wanted. The variables do not narrow these rows.
    for (const StressModel &model : models)
        if (providers.isEmpty() || providers.contains(model.integration))
            rows.push_back(model.toMapDomainPrefixed());
    // Must list each variable key that intervalsStressRow can write; one missing here would not
    // trigger the read when asked for alone.
    static const QStringList intervalsVariables{"stress.intervals_fatigue",
                                                "stress.intervals_soreness",
                                                "stress.intervals_mood",
                                                "stress.fatigue",
                                                "stress.soreness",
                                                "stress.mood"};
    const bool asksIntervals = std::ranges::any_of(
        intervalsVariables, [&asked](const QString &variable) { return asked.contains(variable); });
    // Both conditions are needed: asking for "stress.mood" with only "oura" as provider gives no
    // intervals rows.
    if (asksIntervals && (providers.isEmpty() || providers.contains(QStringLiteral("intervals")))) {
        // Captures its own copy of the names, so the mapper does not depend on this function's
        // local list.
        const auto answers = [asked](const database::IntervalsStressEntity &row) {
            return intervalsStressRow(row, asked);
        };
        auto intervals =
            database::newestWithin<database::IntervalsStresses>(database, start, end, answers);
        std::ranges::move(co_await std::move(intervals), std::back_inserter(rows));
    }
    co_return rows;
}

// Not a coroutine itself: it moves the request's parts into getStressForRangeMap, whose by-value
// parameters live in its own frame. The returned task therefore stays valid after the request is
// destroyed.
QCoro::Task<std::vector<Row>> fetchStressRows(std::shared_ptr<database::TavroloDatabase> database,
                                              metric_query_engine::DomainFetchRequest request)
{
    return getStressForRangeMap(std::move(database),
                                request.range.start,
                                request.range.end,
                                std::move(request.integrations),
                                std::move(request.fetchVariables));
}

} // namespace tavrolo::stress
