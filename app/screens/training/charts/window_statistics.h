#pragma once

#include "screens/training/charts/chart_rows.h"

#include <QString>
#include <QStringList>

#include <span>
#include <vector>

namespace tavrolo::training_charts {

/// One statistics entry: "Avg HR", "101", "bpm".
struct WindowStatistic
{
    QString label{};
    QString value{};
    QString unit{};

    bool operator==(const WindowStatistic &) const = default;
};

/// The statistics of a window of chart rows for the selected variables (in their display
/// order), then always "Duration"; empty for a window without rows. Values that are not
/// finite are skipped like missing ones.
[[nodiscard]] std::vector<WindowStatistic> windowStatistics(std::span<const ChartRow> rows,
                                                            const QStringList &selectedVariables,
                                                            double durationMs);

} // namespace tavrolo::training_charts
