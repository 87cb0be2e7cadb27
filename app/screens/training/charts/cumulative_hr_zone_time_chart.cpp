/*
 * Builds a column with the cumulative zone curves on top and a legend below, or a single message
 * when no zone has points. The hover area holds no zone data of its own: it calls back into this
 * widget, which computes canvas data and tooltips from m_data. Colours depend on the theme's
 * brightness, read anew on each callback, whereas the legend stores its colours and is rebuilt
 * when the theme changes.
 */
#include "screens/training/charts/cumulative_hr_zone_time_chart.h"

#include "screens/common_components/graph/simple_graph/simple_graph_fl.h"
#include "screens/training/charts/chip_legend.h"
#include "screens/training/charts/cumulative_hr_zone_chart_model.h"
#include "screens/training/charts/hover_line_chart_area.h"
#include "ui_kit/charts/chart_canvas.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_service.h"

#include <QFontMetricsF>
#include <QVBoxLayout>

namespace tavrolo::training_charts {

namespace {

constexpr int zoneLegendGap = 8;

bool isDarkZoneChart()
{
    return kit::ThemeService::current().brightness() == kit::Brightness::Dark;
}

/// 56 px fit the labels of a small font; the canvas font needs its own width.
double elapsedLabelSpacing()
{
    // A label text 60.2 px wide gives 61 + 16 = 77 px between labels; one 38 px wide gives 54, so
    // the minimum of 56 applies.
    const QFontMetricsF metrics(charts::ChartCanvas::labelFont());
    return std::max(cumulativeZoneLabelSpacing,
                    std::ceil(kit::tabularTextWidth(metrics, QStringLiteral("00:00:00"))) + 16.0);
}

} // namespace

CumulativeHRZoneTimeChart::CumulativeHRZoneTimeChart(zones::CumulativeZoneTimeData data,
                                                     QWidget *parent)
    : QWidget(parent)
    , m_data(std::move(data))
{
    setObjectName(QStringLiteral("cumulativeHrZoneTimeChart"));
    setFixedHeight(chartHeight);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // On this path m_area and m_legend stay null and no theme connection is made, so rebuildLegend
    // never runs without a chart.
    if (!hasCumulativeZoneData(m_data)) {
        column->addWidget(graph::makeSimpleGraphMessage(QStringLiteral("No HR zone data available"),
                                                        chartHeight));
        return;
    }
    m_area =
        new HoverLineChartArea({.buildData =
                                    [this](QSizeF size) {
                                        return cumulativeZoneCanvasData(m_data,
                                                                        isDarkZoneChart(),
                                                                        size.width(),
                                                                        hoverChartGridColor(),
                                                                        elapsedLabelSpacing());
                                    },
                                .tooltip =
                                    [this](std::optional<double> x) {
                                        return cumulativeZoneTooltip(m_data, x, isDarkZoneChart());
                                    }},
                               this);
    // Setting the snap positions once is enough, since m_data does not change after construction.
    m_area->setXValues(cumulativeZoneXValues(m_data));
    column->addWidget(m_area, 1);
    column->addSpacing(zoneLegendGap);
    rebuildLegend();
    if (const auto theme = kit::ThemeService::registered()) {
        connect(theme.get(), &kit::ThemeService::themeChanged, this, [this] { rebuildLegend(); });
    }
}

void CumulativeHRZoneTimeChart::rebuildLegend()
{
    std::vector<LegendChip> chips;
    // Every zone gets a chip, including those without points. The colour comes from the zone's
    // index in m_data.zones, not from its place among the drawn curves, so skipped zones do not
    // shift the colours.
    for (int zone = 0; zone < static_cast<int>(m_data.zones.size()); ++zone) {
        chips.push_back(
            {.mark = ChipMark::Circle,
             .color = QColor::fromRgba(cumulativeZoneColor(zone, isDarkZoneChart()).argb),
             .label = m_data.zones[static_cast<std::size_t>(zone)].name,
             .markSize = {12, 12}});
    }
    // Deleting a widget also takes it out of its layout, and on the first call the pointer is
    // null, which delete accepts. The new legend is appended at the end, so it lands below the
    // chart area and the gap again.
    delete m_legend;
    m_legend = new ChipLegend(
        std::move(chips), {.spacing = 12, .runSpacing = 6, .gap = 4, .centred = true}, this);
    layout()->addWidget(m_legend);
}

QSize CumulativeHRZoneTimeChart::sizeHint() const
{
    return {480, chartHeight};
}

} // namespace tavrolo::training_charts
