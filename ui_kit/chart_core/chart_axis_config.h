#pragma once

#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace tavrolo::chart_core {

/// The ranges and bottom ticks of one chart, in chart units.
struct ChartAxisConfig
{
    double minX = 0.0;
    double maxX = 1.0;
    double minY = 0.0;
    double maxY = 1.0;
    /// Both secondary bounds are absent when no series value lies on the secondary axis.
    std::optional<double> secondaryMinY{};
    std::optional<double> secondaryMaxY{};
    /// Ascending.
    std::vector<double> xTicks{};
    /// Empty unless the x axis is a category axis.
    std::map<int, QString> categoryLabels{};
    bool hasSecondaryAxis = false;

    [[nodiscard]] ChartAxisConfig copyWith(std::optional<std::vector<double>> newXTicks,
                                           std::optional<double> newMaxX,
                                           std::optional<double> newMinX) const
    {
        ChartAxisConfig copy = *this;
        if (newXTicks)
            copy.xTicks = std::move(*newXTicks);
        if (newMaxX)
            copy.maxX = *newMaxX;
        if (newMinX)
            copy.minX = *newMinX;
        return copy;
    }

    bool operator==(const ChartAxisConfig &) const = default;
};

} // namespace tavrolo::chart_core
