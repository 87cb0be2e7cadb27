/*
 * Supplies the arithmetic and the storing of a session cut. fullTrimSpan gives the outer bounds,
 * TrimSpan turns a fraction of them into a time, and the distance and text helpers describe a
 * selection. saveTrimmedSession then takes the session already cut, converts it to metric units
 * and stores it under a new id or its own.
 */
#include "features/training/details_view/session_trim.h"

#include "data/database/tavrolo_database.h"
#include "features/training/data/save_session.h"
#include "features/training/map/session_map_markers.h"
#include "features/training/model/training_metric_units.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"

#include <chrono>
#include <cmath>

namespace tavrolo::training_details_view {

namespace {

std::int64_t millisBetween(const common::DateTime &from, const common::DateTime &to)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(to.difference(from)).count();
}

} // namespace

std::int64_t TrimSpan::totalMs() const
{
    return millisBetween(start, end);
}

common::DateTime TrimSpan::timeAt(double fraction) const
{
    // Rounded to the nearest millisecond: 0.25 of a 10 001 ms span is 2500.25, so 2500 ms after
    // the start. The fraction isn't clamped; a value outside 0 to 1 gives a time outside the span.
    const auto offset = std::llround(static_cast<double>(totalMs()) * fraction);
    return start.add(std::chrono::milliseconds(offset));
}

TrimSpan fullTrimSpan(const training::TrainingSession &session)
{
    std::optional<common::DateTime> first;
    std::optional<common::DateTime> last;
    // Each sample is compared, so the bounds hold whatever order the laps and their samples come
    // in.
    for (const auto &sub : session.sessions()) {
        for (const auto &lap : sub.laps()) {
            const auto &heartRate = lap.hrSamples();
            for (std::size_t i = 0; i < heartRate.size(); ++i) {
                const common::DateTime time = heartRate.timeAt(i);
                if (!first || time < *first) {
                    first = time;
                }
                if (!last || *last < time) {
                    last = time;
                }
            }
        }
    }
    // first and last are set by the same first sample, so testing one is enough. Without
    // heart-rate samples the session's own times are the bounds.
    if (!first) {
        return {session.startTime(), session.endTime()};
    }
    return {*first, *last};
}

double trimmedDistance(const training::TrainingSession &session,
                       common::DateTime start,
                       common::DateTime end)
{
    double sum = 0.0;
    for (const auto &sub : session.sessions()) {
        for (const auto &lap : sub.laps()) {
            if (start < lap.startTime() && lap.startTime() < end) {
                sum += lap.totalDistance();
            }
        }
    }
    return sum;
}

double sessionDistance(const training::TrainingSession &session)
{
    double sum = 0.0;
    for (const auto &sub : session.sessions()) {
        sum += sub.totalDistance();
    }
    return sum;
}

QString formatClockDuration(std::int64_t milliseconds)
{
    // Part seconds are cut off and negative spans show as zero. 3 725 900 ms becomes 3725 s, shown
    // as 01:02:05; hours don't wrap at 24.
    const std::int64_t seconds = std::max<std::int64_t>(0, milliseconds / 1000);
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString trimMetricsText(std::int64_t milliseconds, double meters)
{
    return formatClockDuration(milliseconds) + QStringLiteral(" • ")
           + training_map::formatMarkerDistance(meters);
}

TrimWithoutSamplesError::TrimWithoutSamplesError()
    : std::runtime_error("The trimmed session has no samples; the stored session was kept")
{}

// The time in milliseconds keeps copies of one session apart, unless two are made in the same
// millisecond.
QString trimmedCopyId(const QString &sessionId, std::int64_t nowMs)
{
    return sessionId + QStringLiteral("_trimmed_") + QString::number(nowMs);
}

QCoro::Task<TrimSaveOutcome> saveTrimmedSession(runtime::ServiceRegistry &registry,
                                                bool saveAsNew,
                                                training::TrainingSession trimmed)
{
    // Held across the save: a closed page must not free the store under it.
    const auto database = registry.find<database::TavroloDatabase>();
    // The save path stores values as they are; a session read in miles goes back to metres.
    training::TrainingSession metric = training::toMetricUnits(trimmed);
    if (saveAsNew) {
        QString id =
            trimmedCopyId(metric.id(), runtime::Clock::shared()->now().toMSecsSinceEpoch());
        co_await training::saveTrainingSessionWithId(*database, registry, std::move(metric), id);
        co_return TrimSaveOutcome{std::move(id), false};
    }
    // Checked before the save begins, so a cut that left nothing can't replace the stored session;
    // the exception reaches whoever awaits the task.
    if (!metric.hasAnySamples()) {
        throw TrimWithoutSamplesError();
    }
    // Taken now because metric is moved into the save below.
    QString id = metric.id();
    co_await training::saveTrainingSession(*database,
                                           registry,
                                           std::move(metric),
                                           {.requireDuckDbSamples = true, .shouldOverride = false});
    co_return TrimSaveOutcome{std::move(id), true};
}

} // namespace tavrolo::training_details_view
