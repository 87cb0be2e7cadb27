#pragma once

#include <QString>

#include <cstddef>
#include <vector>

namespace tavrolo::lanes {

enum class LaneWidgetSize { Full, Half };

/// "LaneWidgetSize.full" or "LaneWidgetSize.half".
[[nodiscard]] QString toString(LaneWidgetSize size);

/// One widget placed in a section; widgetId names the stored widget it shows. The id is made
/// afresh at every derivation, so nothing may key on it.
struct DashboardSectionWidget
{
    QString id;
    QString widgetId;
    LaneWidgetSize size = LaneWidgetSize::Full;
    int order = 0;

    [[nodiscard]] DashboardSectionWidget copyWith(LaneWidgetSize newSize) const
    {
        DashboardSectionWidget copy = *this;
        copy.size = newSize;
        return copy;
    }

    [[nodiscard]] QString toString() const;

    bool operator==(const DashboardSectionWidget &) const = default;
};

std::size_t qHash(const DashboardSectionWidget &widget, std::size_t seed = 0);

struct DashboardSection
{
    int laneIndex = 0;
    int index = 0;
    QString title;
    /// Ascending by order.
    std::vector<DashboardSectionWidget> widgets;

    [[nodiscard]] QString toString() const;

    /// The title takes no part: it is always empty.
    bool operator==(const DashboardSection &other) const
    {
        return laneIndex == other.laneIndex && index == other.index && widgets == other.widgets;
    }
};

std::size_t qHash(const DashboardSection &section, std::size_t seed = 0);

/// One lane of a lane dashboard: its sections, top to bottom.
struct DashboardLaneRenderable
{
    int laneIndex = 0;
    std::vector<DashboardSection> sections;
};

} // namespace tavrolo::lanes
