#pragma once

#include <QString>

#include <chrono>
#include <vector>

namespace tavrolo::training {
class TrainingSession;
}

// The statistics table's rows: maxima and averages are the session's totals, minima come
// from its laps' moving samples (else from the laps' own figures); and the time the session was
// recorded.
namespace tavrolo::training_details_view {

struct StatisticRow
{
    QString label;
    QString min;
    QString max;
    QString average;
    QString unit;

    bool operator==(const StatisticRow &) const = default;
};

/// Whether any sub-session of the session has a lap.
[[nodiscard]] bool hasLaps(const training::TrainingSession &session);

/// Only the rows with data, in table order; `miles` picks the units shown.
[[nodiscard]] std::vector<StatisticRow>
metricStatisticRows(const training::TrainingSession &session, bool miles);

/// How long the session was recorded: its elapsed time, or, when its device was paused (no
/// sample for longer than ten minutes), the time its samples cover without those gaps, so a
/// unit left standing for weeks does not read as weeks of riding.
[[nodiscard]] std::chrono::seconds movingDuration(const training::TrainingSession &session);

/// "5:30" for 330 s, "1:05" for 65 s; "-" when not above 0.
[[nodiscard]] QString statisticPaceText(double secondsPerUnit);

} // namespace tavrolo::training_details_view
