/*
 * Makes a sub-session out of timed records and laps in three steps, each taking the result of the
 * one before: recordedSpanOf finds the time range, subSessionOverRecords names and dates a
 * sub-session over it, and withTotalsOfLaps fills in the totals from laps that carry their
 * samples. No state is kept in between; each step returns a new value. A lap's own averages and
 * maxima count only for a channel without samples.
 */
#include "features/training/fit_parser/internal/session_from_records.h"

#include "features/training/fit_parser/fit_message_mappers.h"
#include "features/training/model/number_list.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace tavrolo::fit_parser {

using training::Lap;
using training::TrainingSubSession;

namespace {

// One channel's statistics over every lap: of the samples when there are some, else of the
// laps' own values above 0.
struct ChannelTotals
{
    double average = 0.0;
    double maximum = 0.0;
};

// The last three arguments are pointers to getters of Lap, so one body serves channels of
// different number types by way of double. The choice is made per channel, not per lap: one lap
// with samples is enough to leave out the other laps' own values.
template<typename Samples, typename Average, typename Maximum>
ChannelTotals
totalsOf(const std::vector<Lap> &laps, Samples samples, Average average, Maximum maximum)
{
    std::vector<double> values;
    for (const Lap &lap : laps) {
        const auto own = (lap.*samples)().values();
        values.insert(values.end(), own.begin(), own.end());
    }
    if (!values.empty()) {
        return {training::getAverageForNumberList(values),
                static_cast<double>(training::getMaxForNumberList(values))};
    }
    // Each lap weighs the same here, whatever its length. Both lists may stay empty, so the number
    // list helpers have to accept that.
    std::vector<double> averages;
    std::vector<double> maxima;
    for (const Lap &lap : laps) {
        if (const double value = static_cast<double>((lap.*average)()); value > 0.0) {
            averages.push_back(value);
        }
        if (const double value = static_cast<double>((lap.*maximum)()); value > 0.0) {
            maxima.push_back(value);
        }
    }
    return {training::getAverageForNumberList(averages),
            static_cast<double>(training::getMaxForNumberList(maxima))};
}

} // namespace

std::optional<RecordedSpan> recordedSpanOf(std::span<const RecordView> records,
                                           std::span<const Lap> laps)
{
    std::optional<RecordedSpan> span;
    for (const RecordView &record : records) {
        if (!record.hasTime) {
            continue;
        }
        const std::int64_t millis = record.micros / 1000;
        if (!span) {
            span = RecordedSpan{millis, millis};
        }
        // The end follows the last timed record in list order, not the greatest time.
        span->endMillis = millis;
    }
    if (!span) {
        return std::nullopt;
    }
    // A lap outside the records would belong to no sub-session and lose its samples.
    for (const Lap &lap : laps) {
        span->startMillis = std::min(span->startMillis, lap.startTime().millisecondsSinceEpoch());
        span->endMillis = std::max(span->endMillis, lap.endTime().millisecondsSinceEpoch());
    }
    // A last record earlier than the first would turn the span around: times 5000 then 3000,
    // without laps, give 5000 to 5000.
    span->endMillis = std::max(span->endMillis, span->startMillis);
    return span;
}

TrainingSubSession subSessionOverRecords(const RecordedSpan &span,
                                         std::optional<std::int64_t> sport)
{
    // A sport number that fitSportName has no name for becomes "Unknown" too.
    const QString word = sport ? fitSportName(*sport).value_or(QStringLiteral("Unknown"))
                               : QStringLiteral("Unknown");
    const auto start = common::DateTime::fromMillisecondsSinceEpoch(span.startMillis, true);
    // Whole seconds only, and the end time is derived from them: a span from 1000 to 91750 gives
    // 90 s and an end at 91000.
    const common::Microseconds duration =
        std::chrono::seconds((span.endMillis - span.startMillis) / 1000);
    training::TrainingSubSessionFields fields;
    fields.id = word + QLatin1Char('_') + QString::number(span.startMillis);
    fields.type = word.toLower();
    fields.startTime = start;
    fields.duration = duration;
    fields.endTime = start.add(duration);
    return TrainingSubSession(std::move(fields));
}

TrainingSubSession withTotalsOfLaps(const TrainingSubSession &subSession,
                                    const std::vector<Lap> &laps)
{
    training::TrainingSubSessionFields fields = subSession.fields();
    std::optional<std::pair<std::int64_t, double>> last;
    double lapDistances = 0.0;
    for (const Lap &lap : laps) {
        lapDistances += lap.totalDistance();
        const auto &distances = lap.distanceSamples();
        for (std::size_t i = 0; i < distances.size(); ++i) {
            const std::int64_t micros = distances.micros()[i];
            // Distances run on from lap to lap, so the latest sample over all laps is the total,
            // and laps need not come in time order. Laps ending at 5000 and 9800 give 9800, not
            // their sum. On equal times the sample visited last wins.
            if (!last || micros >= last->first) {
                last = {micros, distances.valueAt(i)};
            }
        }
    }
    fields.totalDistance = last ? last->second : lapDistances;
    const auto speed = totalsOf(laps, &Lap::speedSamples, &Lap::speedAvg, &Lap::speedMax);
    fields.speedAvg = speed.average;
    fields.speedMax = speed.maximum;
    const auto heartRate = totalsOf(laps, &Lap::hrSamples, &Lap::hrAverage, &Lap::hrMax);
    // Whole beats, cut as a message's.
    fields.hrAverage = static_cast<std::int64_t>(std::trunc(heartRate.average));
    fields.hrMax = static_cast<std::int64_t>(heartRate.maximum);
    const auto cadence =
        totalsOf(laps, &Lap::cadenceSamples, &Lap::cadenceAverage, &Lap::cadenceMax);
    fields.cadenceAverage = cadence.average;
    fields.cadenceMax = cadence.maximum;
    const auto power = totalsOf(laps, &Lap::powerSamples, &Lap::powerAverage, &Lap::powerMax);
    fields.powerAverage = power.average;
    fields.powerMax = power.maximum;
    // Unlike the values above, these are added to what the sub-session already holds, so it must
    // come in without them; passing a result through again would count them twice.
    for (const Lap &lap : laps) {
        fields.caloriesTotal += lap.caloriesTotal();
        fields.ascentTotal += lap.ascentTotal();
        fields.descentTotal += lap.descentTotal();
    }
    return TrainingSubSession(std::move(fields));
}

} // namespace tavrolo::fit_parser
