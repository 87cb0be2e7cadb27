#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <vector>

namespace tavrolo::training {
class TrainingSession;
}

namespace tavrolo::training_details_view {

/// One label over a value with an optional unit, in the page's row of compact metrics.
struct CompactMetric
{
    QString label;
    QString value;
    std::optional<QString> unit;
    bool operator==(const CompactMetric &) const = default;
};

/// The compact metrics of a session in their order, each under its condition. A session read
/// back in miles is not converted again. The duration is the session's moving time
/// (movingDuration), worked out here unless it is given.
[[nodiscard]] std::vector<CompactMetric>
compactMetricsFor(const training::TrainingSession &session,
                  bool usesMiles,
                  std::optional<std::chrono::seconds> movingTime = std::nullopt);

/// The distance and its unit: kilometres with 2 decimals, or miles.
[[nodiscard]] CompactMetric distanceMetric(const training::TrainingSession &session,
                                           bool usesMiles);

/// "hr", "speed", "pace", "power", "cadence", "distance", "altitude": those with samples in
/// some lap, in that order. The trim view offers the same list.
[[nodiscard]] QStringList availableMetrics(const training::TrainingSession &session);

/// The type with its first character upper-cased and the rest lower-cased.
[[nodiscard]] QString sessionTitle(const QString &type);

} // namespace tavrolo::training_details_view
