#pragma once

#include "ui_kit/chart_core/chart_canvas_types.h"

#include <QString>

#include <vector>

namespace tavrolo::chart_core {

enum class ChartChartKind { Line, Bar };

/// The legend and tooltip facts of one series of a bundle.
struct ChartSeriesMeta
{
    QString displayName{};
    /// The series is read against the right-hand y axis.
    bool isSecondaryAxis = false;
    QString key{};

    bool operator==(const ChartSeriesMeta &) const = default;
};

/// The drawable series of one chart kind, with one meta per series.
struct ChartSeriesBundle
{
    ChartChartKind kind = ChartChartKind::Line;
    std::vector<ChartLineSeries> lineSeries{};
    std::vector<ChartFillBetween> fills{};
    std::vector<ChartBarGroup> barGroups{};
    std::vector<ChartSeriesMeta> metas{};

    /// A line bundle without line series, a bar bundle without bar groups.
    [[nodiscard]] bool isEmpty() const
    {
        return kind == ChartChartKind::Line ? lineSeries.empty() : barGroups.empty();
    }

    /// This bundle's kind with the other's series after its own; on bars the groups at one x
    /// share a group (this bundle's rods first), in ascending x; the other's fills are moved
    /// to its lines' new indices.
    [[nodiscard]] ChartSeriesBundle merge(const ChartSeriesBundle &other) const;

    bool operator==(const ChartSeriesBundle &) const = default;
};

} // namespace tavrolo::chart_core
