#pragma once

#include <QString>

#include <vector>

namespace tavrolo::training {
class TrainingSession;
}

// The statistics table's rows: maxima and averages are the session's totals, minima come
// from its laps' samples.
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

/// "5:30" for 330 s, "1:05" for 65 s; "-" when not above 0.
[[nodiscard]] QString statisticPaceText(double secondsPerUnit);

} // namespace tavrolo::training_details_view
