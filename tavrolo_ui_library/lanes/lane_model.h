#pragma once

#include <QString>

#include <vector>

namespace tavrolo::lanes {

enum class LaneWidgetSize { Full, Half };

/// One widget placed in a section; widgetId names the stored widget it shows.
struct DashboardSectionWidget
{
    QString id;
    QString widgetId;
    LaneWidgetSize size = LaneWidgetSize::Full;
    int order = 0;

    bool operator==(const DashboardSectionWidget &) const = default;
};

struct DashboardSection
{
    int laneIndex = 0;
    int index = 0;
    QString title;
    std::vector<DashboardSectionWidget> widgets;

    bool operator==(const DashboardSection &) const = default;
};

/// One lane of a lane dashboard: its sections, top to bottom.
struct DashboardLaneRenderable
{
    int index = 0;
    std::vector<DashboardSection> sections;

    bool operator==(const DashboardLaneRenderable &) const = default;
};

} // namespace tavrolo::lanes
