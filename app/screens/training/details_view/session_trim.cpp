/*
 * Works out how far a session can be cut, how many metres a cut keeps and how both read as text,
 * and then stores the cut. The distance is built leg by leg: a leg that lies whole inside the cut
 * gives its own total, while a cut leg gives its laps plus a share of the metres its laps do not
 * account for. Times are compared as half-open or empty spans through signed milliseconds, so the
 * helpers clamp or test before dividing. Saving first turns the session into metric units and then
 * either writes a copy under a new id or overwrites the stored session.
 */
#include "screens/training/details_view/session_trim.h"

#include "data/database/tavrolo_database.h"
#include "features/training/data/save_session.h"
#include "features/training/model/training_metric_units.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"
#include "screens/training/details_view/session_leg_laps.h"
#include "screens/training/map/session_map_markers.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace tavrolo::training_details_view {

namespace {

// Signed: the result is negative when `to` lies before `from`, and callers clamp or test it.
// Fractions of a millisecond are dropped.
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
    // For a span of 10,000 ms, a fraction of 0.25 gives start + 2,500 ms. The fraction is not
    // clamped here, so a value outside 0 to 1 gives a time outside the span.
    const auto offset = std::llround(static_cast<double>(totalMs()) * fraction);
    return start.add(std::chrono::milliseconds(offset));
}

TrimSpan fullTrimSpan(const training::TrainingSession &session)
{
    // The session the page shows: its own start and end, as its header gives its duration.
    if (session.startTime() < session.endTime()) {
        return {session.startTime(), session.endTime()};
    }
    // Every sample is compared, so the result does not depend on the order of legs, laps or
    // samples.
    std::optional<common::DateTime> first;
    std::optional<common::DateTime> last;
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
    // Without heart-rate samples the session's own times are returned although they leave no
    // positive span, so callers must expect totalMs() to be zero or negative.
    if (!first) {
        return {session.startTime(), session.endTime()};
    }
    return {*first, *last};
}

namespace {

// The metres of a lap covered between two times inside it: its distance samples' rise there,
// or its share of the lap's time where it has too few of them.
double lapDistanceBetween(const training::Lap &lap, common::DateTime from, common::DateTime to)
{
    // The samples are read as a running total, so the metres covered are the last value in the
    // window less the first: 1000, 1400 and 1900 give 900.
    const auto &distances = lap.distanceSamples();
    std::optional<double> first;
    std::optional<double> last;
    for (std::size_t i = 0; i < distances.size(); ++i) {
        const common::DateTime time = distances.timeAt(i);
        if (time < from || to < time) {
            continue;
        }
        const double meters = distances.valueAt(i);
        if (!first) {
            first = meters;
        }
        last = meters;
    }
    // A single sample in the window leaves first and last equal and falls through to the time
    // share. The cap keeps part of a lap from counting more than the whole lap.
    if (first && last && *first < *last) {
        return std::min(*last - *first, lap.totalDistance());
    }
    const auto lapMs = millisBetween(lap.startTime(), lap.endTime());
    if (lapMs <= 0) {
        return 0.0;
    }
    // A 1000 m lap of 300 s with 90 s inside the window gives 1000 * 90 / 300 = 300 m.
    return lap.totalDistance() * static_cast<double>(millisBetween(from, to))
           / static_cast<double>(lapMs);
}

std::int64_t
overlapMs(common::DateTime a, common::DateTime b, common::DateTime c, common::DateTime d)
{
    // The later start and the earlier end bound the shared time; spans that do not meet give a
    // negative length, which becomes 0.
    return std::max<std::int64_t>(0, millisBetween(std::max(a, c), std::min(b, d)));
}

// The part of a leg's distance that none of its laps holds (a summary leg over hours without
// laps), spread over its time outside them.
double unlappedDistanceBetween(const training::TrainingSubSession &leg,
                               common::DateTime start,
                               common::DateTime end)
{
    double lapped = 0.0;
    std::int64_t lappedMs = 0;
    std::int64_t lappedInWindowMs = 0;
    for (const training::Lap &lap : leg.laps()) {
        lapped += lap.totalDistance();
        lappedMs += overlapMs(lap.startTime(), lap.endTime(), leg.startTime(), leg.endTime());
        // The window is first narrowed to the leg. If the two do not meet, the narrowed start lies
        // after its end and the overlap is 0.
        lappedInWindowMs += overlapMs(lap.startTime(),
                                      lap.endTime(),
                                      std::max(start, leg.startTime()),
                                      std::min(end, leg.endTime()));
    }
    // Example: a leg of 10,000 m in 3600 s whose laps hold 6000 m in 2400 s leaves 4000 m over
    // 1200 s. A window with 300 s outside the laps then gets 4000 * 300 / 1200 = 1000 m.
    const double rest = leg.totalDistance() - lapped;
    const std::int64_t restMs = millisBetween(leg.startTime(), leg.endTime()) - lappedMs;
    const std::int64_t restInWindowMs =
        overlapMs(start, end, leg.startTime(), leg.endTime()) - lappedInWindowMs;
    if (!(rest > 0.0) || restMs <= 0 || restInWindowMs <= 0) {
        return 0.0;
    }
    return rest * static_cast<double>(restInWindowMs) / static_cast<double>(restMs);
}

} // namespace

double trimmedDistance(const training::TrainingSession &session,
                       common::DateTime start,
                       common::DateTime end)
{
    const auto &legs = session.sessions();
    const std::vector<LegLaps> lapped = lapsByLeg(session);
    double sum = 0.0;
    for (std::size_t leg = 0; leg < legs.size(); ++leg) {
        // A leg kept whole keeps its own distance, as the session's is the legs' sum.
        if (legs[leg].totalDistance() > 0.0 && !(legs[leg].startTime() < start)
            && !(end < legs[leg].endTime())) {
            sum += legs[leg].totalDistance();
            continue;
        }
        // This measures against the laps the leg itself lists, while the loop below adds the laps
        // that lapsByLeg assigns to this leg's index.
        sum += unlappedDistanceBetween(legs[leg], start, end);
        for (const LegLaps &own : lapped) {
            if (own.leg != leg) {
                continue;
            }
            for (const training::Lap &lap : own.laps) {
                const common::DateTime from = std::max(start, lap.startTime());
                const common::DateTime to = std::min(end, lap.endTime());
                // Skips laps outside the window and guarantees that lapDistanceBetween gets `from`
                // before `to`.
                if (!(from < to)) {
                    continue;
                }
                const bool whole = !(lap.startTime() < start) && !(end < lap.endTime());
                sum += whole ? lap.totalDistance() : lapDistanceBetween(lap, from, to);
            }
        }
    }
    return sum;
}

QString formatClockDuration(std::int64_t milliseconds)
{
    // 3,909,999 ms is cut to 3909 s and reads 01:05:09. Hours are not wrapped into days, so 100
    // hours show three digits.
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

// Cutting a copy again adds a second suffix to the id it already has.
QString trimmedCopyId(const QString &sessionId, std::int64_t nowMs)
{
    return sessionId + QStringLiteral("_trimmed_") + QString::number(nowMs);
}

// The session is taken by value so that the coroutine owns it across the save; the registry is a
// reference and must outlive the task.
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
    // Checked before the save starts, and just for an overwrite: a copy leaves the stored samples
    // alone.
    if (!metric.hasAnySamples()) {
        throw TrimWithoutSamplesError();
    }
    // Copied out before `metric` is moved into the save, because the outcome still needs it.
    QString id = metric.id();
    const training::SaveSessionOptions options{.requireDuckDbSamples = true,
                                               .shouldOverride = false};
    co_await training::saveTrainingSession(*database, registry, std::move(metric), options);
    co_return TrimSaveOutcome{std::move(id), true};
}

} // namespace tavrolo::training_details_view
