/*
 * Works out how a training session covered each section of a route and stores one effort per
 * section. computeSectionEffortsForMatch flattens the session's positions into one track ordered
 * by time, then for each section without a stored effort takes the track point closest to the
 * section's start and, among later points, the one closest to its end. The samples between those
 * two are averaged into the effort. A section whose computation throws is logged and passed over,
 * whereas an error while looking up or saving an effort ends the run.
 */
#include "features/routes/section_efforts.h"

#include "data/database/route_storage.h"
#include "data/database/tavrolo_database.h"
#include "features/routes/route_data_access.h"
#include "features/routes/route_geometry.h"
#include "features/training/capacity/uuid_generator.h"
#include "features/training/model/training_session.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace tavrolo::routes {
namespace {

using database::equals;
using database::orderBy;

constexpr std::int64_t microsPerSecond = 1'000'000;
constexpr double minimumMetersPerDegree = 110'574.0;
constexpr double equatorMetersPerDegree = 111'320.0;
// Shrinking the metres per degree widens the box, so it errs towards letting a point through to
// the exact distance check.
constexpr double boxSafetyFactor = 0.9;

/// The degrees around a target beyond which a point lies out of reach: the ellipsoid's fewest
/// metres per degree with a tenth to spare, so only the geodesic decides near the edge.
struct ReachBox
{
    // Half the height of the box in degrees. For a reach of 100 m it would be 100 / (110,574 ×
    // 0.9), about 0.001. It is declared before longitude and set in the initializer list because
    // the constructor body needs it.
    double latitude = 0.0;
    double longitude = 0.0;

    explicit ReachBox(const Coordinate &target)
        : latitude(sectionReachMeters / (minimumMetersPerDegree * boxSafetyFactor))
    {
        // A degree of longitude is shortest at the box edge nearer the pole, so that edge sets the
        // width for the whole box. The cap at 90 keeps the cosine from being taken beyond the
        // pole.
        const double nearestPole = std::min(90.0, std::abs(target.latitude) + latitude);
        // At 60 degrees the cosine is 0.5, which leaves 111,320 × 0.5 × 0.9, about 50,094 m per
        // degree.
        const double perDegree =
            equatorMetersPerDegree * std::cos(nearestPole * M_PI / 180.0) * boxSafetyFactor;
        // Next to a pole the divisor approaches zero. A width of 360 then switches the longitude
        // test off, since a wrapped difference cannot exceed it.
        longitude = perDegree > 1.0 ? sectionReachMeters / perDegree : 360.0;
    }

    [[nodiscard]] bool excludes(const Coordinate &target, const Coordinate &point) const
    {
        const double dLongitude = std::abs(point.longitude - target.longitude);
        // The shorter way round is compared, so the box works across the date line: 179.9 and
        // -179.9 differ by 359.8 directly, but by 0.2 when wrapped.
        return std::abs(point.latitude - target.latitude) > latitude
               || std::min(dLongitude, 360.0 - dLongitude) > longitude;
    }
};

std::optional<double> mean(const std::vector<double> &values)
{
    // Keeps a missing sensor apart from a measured zero and avoids dividing by zero.
    if (values.empty())
        return std::nullopt;
    double sum = 0.0;
    for (const double value : values)
        sum += value;
    return sum / static_cast<double>(values.size());
}

/// Stored efforts without a duration cannot be beaten and are left out.
database::Query fastestEffort(const QString &sectionId)
{
    // The id breaks ties between equal durations, so the same row is picked each time. The
    // not-null condition is what allows isPersonalBest to dereference the duration.
    return {.where = database::allOf({equals(&SectionEffort::sectionId, sectionId),
                                      database::isNotNull(&SectionEffort::durationSeconds)}),
            .orderBy = {orderBy(&SectionEffort::durationSeconds), orderBy(&SectionEffort::id)},
            .limit = 1};
}

// Matches efforts with or without a duration, since it serves to tell whether the pair has been
// handled already.
database::Query effortOfSession(const QString &sectionId, const QString &sessionId)
{
    return {.where = database::allOf({equals(&SectionEffort::sectionId, sectionId),
                                      equals(&SectionEffort::sessionId, sessionId)})};
}

/// Whether a duration beats every timed effort stored on the section.
QCoro::Task<bool>
isPersonalBest(database::TavroloDatabase &database, QString sectionId, std::int64_t durationSeconds)
{
    const std::optional<SectionEffort> best =
        co_await database.selectFirst(database::SectionEffortsTable{}, fastestEffort(sectionId));
    // The first timed effort on a section is a best. After that the comparison is strict: against
    // a best of 300 s, 299 s wins and another 300 s does not.
    co_return !best || durationSeconds < *best->durationSeconds;
}

QCoro::Task<std::optional<SectionEffort>>
computeSectionEffort(database::TavroloDatabase &database,
                     RouteSection section,
                     std::shared_ptr<const training::TrainingSession> session,
                     std::shared_ptr<const std::vector<GpsPoint>> track,
                     std::shared_ptr<training::UuidGenerator> uuid)
{
    // The track is shared by pointer, and the coroutine's own copy of that pointer keeps this
    // reference valid across the await below.
    const std::vector<GpsPoint> &points = *track;
    if (points.empty())
        co_return std::nullopt;
    // Searches the whole track, so if the session passes the start several times, the nearest pass
    // is used and not the first.
    const auto entry = closestPoint(points, {section.startLat, section.startLon});
    if (!entry) {
        logging::getLogger().debug(
            QStringLiteral("Session %1 does not enter section %2").arg(session->id(), section.id));
        co_return std::nullopt;
    }
    // Only points after the entry qualify. If the end was passed at 10:00 and the start at 10:05,
    // there is no exit unless the end is reached again after 10:05.
    const auto exit = closestPoint(points, {section.endLat, section.endLon}, entry->timestamp);
    if (!exit) {
        logging::getLogger().debug(
            QStringLiteral("Session %1 does not exit section %2").arg(session->id(), section.id));
        co_return std::nullopt;
    }
    const std::vector<EffortSample> samples =
        samplesBetween(*session, entry->timestamp, exit->timestamp);
    // Entry and exit themselves are not samples, so two neighbouring track points with nothing
    // between them give no effort.
    if (samples.empty())
        co_return std::nullopt;
    const EffortMetrics metrics = effortMetrics(samples, entry->timestamp, exit->timestamp);
    // Asked before the new effort is stored, so it is compared with earlier efforts and not with
    // itself.
    const bool best = co_await isPersonalBest(database, section.id, metrics.durationSeconds);
    SectionEffort effort{.id = uuid->v4(),
                         .sectionId = section.id,
                         .sessionId = session->id(),
                         .startTime = entry->timestamp,
                         .endTime = exit->timestamp,
                         .durationSeconds = metrics.durationSeconds,
                         .paceAverage = metrics.paceAverage,
                         .speedAverage = metrics.speedAverage,
                         .hrAverage = metrics.hrAverage,
                         .hrMax = metrics.hrMax,
                         .powerAverage = metrics.powerAverage,
                         .cadenceAverage = metrics.cadenceAverage,
                         .isPersonalBest = best,
                         .prRank = std::nullopt,
                         .createdAt = common::DateTime::now()};
    co_return effort;
}

} // namespace

std::vector<GpsPoint> sessionGpsPoints(const training::TrainingSession &session)
{
    std::vector<GpsPoint> points;
    for (const training::TrainingSubSession &subSession : session.sessions()) {
        for (const training::Lap &lap : subSession.laps()) {
            const training::PositionSeries &series = lap.positionSamples();
            for (std::size_t i = 0; i < series.size(); ++i)
                points.push_back({series.timeAt(i), series.valueAt(i)});
        }
    }
    // Sorting merges the laps into one timeline; being stable, it keeps points with equal times in
    // the order they were collected.
    std::stable_sort(points.begin(), points.end(), [](const GpsPoint &a, const GpsPoint &b) {
        return a.timestamp < b.timestamp;
    });
    return points;
}

std::optional<GpsPoint> closestPoint(const std::vector<GpsPoint> &points,
                                     const training::Coordinate &target,
                                     const std::optional<common::DateTime> &after)
{
    std::optional<GpsPoint> closest;
    // The limit starts at the reach and shrinks to the best distance so far, so one comparison
    // checks both. A point exactly at the reach does not count.
    double limit = sectionReachMeters;
    const ReachBox box(target);
    for (const GpsPoint &point : points) {
        // A point at the same instant as `after` is dropped too, which makes an exit strictly
        // later than its entry.
        if (after && !(*after < point.timestamp))
            continue;
        // A position that is not a number has no distance; it must not count as 0 m away.
        if (!std::isfinite(point.position.latitude) || !std::isfinite(point.position.longitude)
            || box.excludes(target, point.position))
            continue;
        // Computed only for points inside the box, which spares the costlier calculation for most
        // of a track that runs far from the target.
        const double distance = pointDistanceMeters(point.position, target);
        // On a tie the earlier point in the list stays: of distances 30, 12 and 12 within reach,
        // the second point is returned.
        if (distance < limit) {
            closest = point;
            limit = distance;
        }
    }
    return closest;
}

std::vector<EffortSample> samplesBetween(const training::TrainingSession &session,
                                         const common::DateTime &start,
                                         const common::DateTime &end)
{
    std::vector<EffortSample> samples;
    for (const training::TrainingSubSession &subSession : session.sessions()) {
        for (const training::Lap &lap : subSession.laps()) {
            // Positions set the pace here: each one inside the interval yields one sample, and a
            // sensor reading without a position at its time adds none of its own. The readings are
            // taken from the same lap as the position.
            const training::PositionSeries &series = lap.positionSamples();
            for (std::size_t i = 0; i < series.size(); ++i) {
                const common::DateTime time = series.timeAt(i);
                // Both ends are excluded. The result follows lap order and is not sorted, which
                // effortMetrics tolerates because its averages and maximum do not depend on order.
                if (!(start < time && time < end))
                    continue;
                samples.push_back({.timestamp = time,
                                   .hr = lap.hrSamples().value(time),
                                   .power = lap.powerSamples().value(time),
                                   .cadence = lap.cadenceSamples().value(time),
                                   .speed = lap.speedSamples().value(time)});
            }
        }
    }
    return samples;
}

EffortMetrics effortMetrics(const std::vector<EffortSample> &samples,
                            const common::DateTime &start,
                            const common::DateTime &end)
{
    // Each reading is collected separately so that its average divides by the samples that have
    // it. With heart rates 150, none and 151 the divisor is 2, not 3.
    std::vector<std::int64_t> heartRates;
    std::vector<double> speeds;
    std::vector<double> powers;
    std::vector<double> cadences;
    for (const EffortSample &sample : samples) {
        if (sample.hr)
            heartRates.push_back(*sample.hr);
        if (sample.speed)
            speeds.push_back(*sample.speed);
        if (sample.power)
            powers.push_back(*sample.power);
        if (sample.cadence)
            cadences.push_back(*sample.cadence);
    }
    EffortMetrics metrics;
    // The duration comes from the two end times, not from the samples, and integer division drops
    // the fraction: 61.9 s is stored as 61.
    metrics.durationSeconds =
        (end.microsecondsSinceEpoch() - start.microsecondsSinceEpoch()) / microsPerSecond;
    if (!heartRates.empty()) {
        std::int64_t sum = 0;
        for (const std::int64_t hr : heartRates)
            sum += hr;
        metrics.hrMax = *std::max_element(heartRates.begin(), heartRates.end());
        // Rounds to the nearest whole beat with halves going up, so an average of 150.5 becomes
        // 151.
        metrics.hrAverage =
            std::llround(static_cast<double>(sum) / static_cast<double>(heartRates.size()));
    }
    metrics.speedAverage = mean(speeds);
    // A speed of zero would divide by zero, so the pace stays empty then, as it does without any
    // speed. An average speed of 4 gives a pace of 250.
    if (metrics.speedAverage && *metrics.speedAverage > 0)
        metrics.paceAverage = 1000.0 / *metrics.speedAverage;
    metrics.powerAverage = mean(powers);
    metrics.cadenceAverage = mean(cadences);
    return metrics;
}

// The database is a reference used throughout the loop and must outlive the task; the other
// arguments are owned by the coroutine.
QCoro::Task<void> computeSectionEffortsForMatch(database::TavroloDatabase &database,
                                                QString routeId,
                                                training::TrainingSession session,
                                                std::shared_ptr<training::UuidGenerator> uuid)
{
    // One immutable copy serves all sections, so neither the session nor the track built from it
    // is copied again for each section.
    const auto shared = std::make_shared<const training::TrainingSession>(std::move(session));
    const QString sessionId = shared->id();
    const auto track = std::make_shared<const std::vector<GpsPoint>>(sessionGpsPoints(*shared));
    const std::vector<RouteSection> sections = co_await getSectionsForRoute(database, routeId);
    auto &log = logging::getLogger();
    if (sections.empty()) {
        log.debug(
            QStringLiteral("Route %1 has no sections, skipping effort computation").arg(routeId));
        co_return;
    }
    log.debug(QStringLiteral("Computing efforts for %1 sections on route %2")
                  .arg(sections.size())
                  .arg(routeId));
    int saved = 0;
    int failed = 0;
    for (const RouteSection &section : sections) {
        // Makes a repeated run harmless: after a partial failure only the sections still lacking
        // an effort are computed. A stored effort is kept as it is, not recalculated.
        const auto existing = co_await database.selectFirst(database::SectionEffortsTable{},
                                                            effortOfSession(section.id, sessionId));
        if (existing) {
            logging::getLogger().debug(
                QStringLiteral(
                    "Section effort already exists for section %1 and session %2, skipping")
                    .arg(section.id, sessionId));
            continue;
        }
        std::optional<SectionEffort> effort;
        // Covers the computation only. Errors from the lookup above or the transaction below leave
        // the function, and the efforts saved for earlier sections remain.
        try {
            effort = co_await computeSectionEffort(database, section, shared, track, uuid);
        } catch (...) {
            logging::getLogger().error(
                QStringLiteral("Failed computing section effort for section %1 and session %2")
                    .arg(section.id, sessionId),
                runtime::errorMessage(std::current_exception()));
            ++failed;
            continue;
        }
        // A session that does not cover the section is an ordinary outcome and is not counted as
        // failed.
        if (!effort)
            continue;
        // Stored and ranked in one writer transaction.
        database::SaveSectionEffort save{*effort};
        co_await database.transaction(std::move(save));
        logging::getLogger().debug(QStringLiteral("Saved effort %1 for section %2 (%3s)")
                                       .arg(effort->id, section.id)
                                       .arg(*effort->durationSeconds));
        // Counts after the awaited transaction, so an effort whose save threw is not included.
        ++saved;
    }
    // Also reached when all efforts existed already or the session covered no section; the failure
    // count is added only when a computation threw.
    if (saved == 0) {
        const QString failures =
            failed > 0 ? QStringLiteral(" (%1 sections failed)").arg(failed) : QString();
        logging::getLogger().warning(
            QStringLiteral("No section efforts were saved for route %1 and session %2%3.")
                .arg(routeId, sessionId, failures));
    }
}

} // namespace tavrolo::routes
