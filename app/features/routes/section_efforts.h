#pragma once

#include "common/date_time.h"
#include "data/database/database_fwd.h"
#include "data/database/route_sections_table.h"
#include "data/database/section_efforts_table.h"
#include "features/training/model/time_series.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::training {
class TrainingSession;
class UuidGenerator;
} // namespace tavrolo::training

namespace tavrolo::routes {

/// A position sample with its time.
struct GpsPoint
{
    common::DateTime timestamp;
    training::Coordinate position;
};

/// The lap's samples at one position time.
struct EffortSample
{
    common::DateTime timestamp;
    std::optional<std::int64_t> hr;
    std::optional<double> power;
    std::optional<double> cadence;
    std::optional<double> speed;
};

struct EffortMetrics
{
    std::int64_t durationSeconds = 0;
    std::optional<double> paceAverage;
    std::optional<double> speedAverage;
    std::optional<std::int64_t> hrAverage;
    std::optional<std::int64_t> hrMax;
    std::optional<double> powerAverage;
    std::optional<double> cadenceAverage;
};

/// How close a position must come to a section's start or end, metres (exclusive).
inline constexpr double sectionReachMeters = 50.0;

/// Every position sample of the session, in time order.
[[nodiscard]] std::vector<GpsPoint> sessionGpsPoints(const training::TrainingSession &session);

/// The point nearest the target within reach (the earliest of equals), only among points
/// strictly after `after` when given; positions that are not numbers are never taken.
[[nodiscard]] std::optional<GpsPoint>
closestPoint(const std::vector<GpsPoint> &points,
             const training::Coordinate &target,
             const std::optional<common::DateTime> &after = std::nullopt);

/// The samples at the position times strictly between start and end.
[[nodiscard]] std::vector<EffortSample> samplesBetween(const training::TrainingSession &session,
                                                       const common::DateTime &start,
                                                       const common::DateTime &end);

[[nodiscard]] EffortMetrics effortMetrics(const std::vector<EffortSample> &samples,
                                          const common::DateTime &start,
                                          const common::DateTime &end);

/// Measures the session on every section of the route it has no effort on yet, stores each
/// effort and ranks its section again. A failed measurement is logged and skips its section;
/// a failed store ends the run with the error.
QCoro::Task<void> computeSectionEffortsForMatch(database::TavroloDatabase &database,
                                                QString routeId,
                                                training::TrainingSession session,
                                                std::shared_ptr<training::UuidGenerator> uuid);

} // namespace tavrolo::routes
