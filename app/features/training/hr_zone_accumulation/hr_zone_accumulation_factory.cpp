/*
 * Builds the heart-rate zone chart as one parent series with a child per zone.
 * createHrZoneAccumulationVariable starts parent and children alike from commonSeries and then
 * fills in what tells them apart, taking each child's colour from hrZoneColor.
 */
#include "features/training/hr_zone_accumulation/hr_zone_accumulation_factory.h"

#include <array>
#include <cstdint>

namespace tavrolo::hr_zone_accumulation {

namespace {

// Opaque ARGB colours, indexed by zone - 1.
constexpr std::array<std::uint32_t, 5> zoneColors = {
    0xFF9AA5B1U, 0xFF4A90C2U, 0xFF4CAF7AU, 0xFFF0A040U, 0xFFE0524DU};

// Every series of the accumulation shares these settings; only identity, colour, position and
// children differ.
widget_spec::TavroloVariable commonSeries()
{
    widget_spec::TavroloVariable series;
    series.type = widget_spec::GraphType::StackedArea;
    series.calculationType = widget_spec::CalculationType::Cumulative;
    series.limits = {};
    series.showAverage = true;
    series.showMin = true;
    series.showMax = true;
    series.showLinearTrend = false;
    series.showMovingAverage = false;
    series.showLabel = false;
    series.stackedColumn = QString();
    series.valueLabelMode = widget_spec::GraphValueLabelMode::Off;
    series.yAxisSide = widget_spec::YAxisSide::Left;
    series.xAxisSide = widget_spec::XAxisSide::Bottom;
    series.filters = {};
    series.timeRange = std::nullopt;
    series.overrideThemeColor = false;
    return series;
}

} // namespace

widget_spec::ArgbColor hrZoneColor(int zone, Brightness brightness)
{
    if (zone >= 1 && zone <= static_cast<int>(zoneColors.size())) {
        return {zoneColors[static_cast<std::size_t>(zone - 1)]};
    }
    // Reached for zone 0, negative zones and zones from 6 up: half-transparent white on a dark
    // theme, black on a light one (alpha 0x8A is 138 of 255).
    return {brightness == Brightness::Dark ? 0x8AFFFFFFU : 0x8A000000U};
}

widget_spec::TavroloVariable createHrZoneAccumulationVariable(Brightness brightness, int zoneCount)
{
    widget_spec::TavroloVariable parent = commonSeries();
    parent.key = QStringLiteral("training.tavrolo_hr_zone_accumulation");
    parent.metric = parent.key;
    parent.name = QStringLiteral("HR Zone Accumulation");
    // Alpha 0 makes the parent's own colour fully transparent.
    parent.color = {0x00000000U};
    parent.position = 0;
    // Zones count from 1 and positions from 0, so zone 3 gets the key hr_zone_accumulation_zone_3
    // and position 2; a zoneCount below 1 leaves the parent without children.
    for (int zone = 1; zone <= zoneCount; ++zone) {
        widget_spec::TavroloVariable child = commonSeries();
        child.key = QStringLiteral("hr_zone_accumulation_zone_") + QString::number(zone);
        child.metric = QStringLiteral("training.hr_zone_") + QString::number(zone);
        child.name = QStringLiteral("Zone ") + QString::number(zone);
        child.color = hrZoneColor(zone, brightness);
        child.position = zone - 1;
        parent.children.push_back(std::move(child));
    }
    return parent;
}

} // namespace tavrolo::hr_zone_accumulation
