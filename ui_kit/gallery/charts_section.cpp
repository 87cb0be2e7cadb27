/*
 * Writes out the data of five small charts by hand and shows each on a canvas of the same fixed
 * size. A sample's builder sets its series, rods or fills and its axis ranges, then passes the
 * result through withTitles, which adds the axis labels and the padding. chartSampleData picks the
 * builder and can be called without creating a widget; canvasOf uses it to fill the canvases of
 * the section. Label layout and canvas share sampleSize, so the two have to change together.
 */
#include "ui_kit/gallery/charts_section.h"

#include "ui_kit/chart_core/chart_axis_label_adapter.h"
#include "ui_kit/chart_core/chart_data_utils.h"
#include "ui_kit/charts/chart_canvas.h"
#include "ui_kit/gallery/gallery_section.h"
#include "ui_kit/kit/theme_service.h"

#include <QFontMetricsF>

#include <cmath>

namespace tavrolo::gallery {

using chart_core::ArgbColor;
using chart_core::ChartBarGroup;
using chart_core::ChartBarRod;
using chart_core::ChartCanvasData;
using chart_core::ChartLineSeries;
using chart_core::ChartSpot;

namespace {

// Colours are written as alpha, red, green, blue; the leading FF makes these opaque.
constexpr ArgbColor blue{0xFF3B82F6U};
constexpr ArgbColor orange{0xFFF97316U};
constexpr ArgbColor green{0xFF22C55EU};
constexpr QSize sampleSize(300, 200);

// Takes the data by value, adds titles and padding and returns it. maxX must equal the maxX in the
// data, as the callers ensure, or the labels would be laid out for another range than the chart's.
ChartCanvasData withTitles(ChartCanvasData data, double maxX)
{
    // The theme's font is read on each call, so the labels are measured with the theme in force at
    // that moment.
    QFont font = kit::ThemeService::current().app.text.bodySmall.font();
    font.setPointSizeF(11);
    const QFontMetricsF metrics(font);
    chart_core::ChartAxisConfig config{
        .minX = data.minX, .maxX = maxX, .minY = data.minY, .maxY = data.maxY};
    // The labels are laid out for a chart 300 px wide. The measuring callback holds its own copy
    // of the metrics and so does not depend on this function's local variable.
    data.titles = chart_core::ChartAxisLabelAdapter::buildTitles(
        config,
        {.chartWidth = sampleSize.width(),
         .xAxisType = widget_spec::XAxisType::Record,
         .measureText = [metrics](const QString &text) {
             return metrics.horizontalAdvance(text);
         }});
    // Margins run left, top, right, bottom: 10 px are kept free above the chart and 12 px to its
    // right.
    data.padding = QMarginsF(0, 10, 12, 0);
    return data;
}

ChartCanvasData lineWithGap()
{
    // The gap entry splits the spots into two runs, 0 to 3 and 6 to 10. Leaving out x = 4 and 5
    // without it would just join (3, 9) to (6, 6).
    ChartLineSeries line{.spots = {{0, 4},
                                   {1, 7},
                                   {2, 5},
                                   {3, 9},
                                   ChartSpot::gap(),
                                   {6, 6},
                                   {7, 8},
                                   {8, 3},
                                   {9, 5},
                                   {10, 7}},
                         .color = blue,
                         .width = 2.0,
                         .showDots = true};
    return withTitles({.lineSeries = {line}, .maxX = 10, .maxY = 10}, 10);
}

ChartCanvasData dashedLine()
{
    ChartLineSeries line{
        .spots = {{0, 5}, {10, 5}}, .color = orange, .width = 2.0, .dashPattern = {8, 8}};
    // The spots swing between 2 and 8, the kind of turns at which a smoothed curve can shoot past
    // its points. The area's alpha of 0x33 is 51 of 255, or 20 percent.
    ChartLineSeries curve{.spots = {{0, 2}, {2, 6}, {4, 3}, {6, 8}, {8, 4}, {10, 7}},
                          .color = blue,
                          .width = 2.0,
                          .curved = true,
                          .preventCurveOvershooting = true,
                          .areaBelow = ArgbColor{0x333B82F6U}};
    return withTitles({.lineSeries = {curve, line}, .maxX = 10, .maxY = 10}, 10);
}

ChartCanvasData stackedRods()
{
    std::vector<ChartBarGroup> groups;
    // Each pair holds the heights of the lower and the upper part, not running totals. {3, 4}
    // becomes the segments 0 to 3 and 3 to 7 in a rod that ends at 7; the tallest, {6, 3}, reaches
    // 9 and stays below the axis maximum of 10.
    const double heights[][2] = {{3, 4}, {5, 2}, {2, 6}, {6, 3}, {4, 4}};
    for (int x = 0; x < 5; ++x) {
        const double low = heights[x][0];
        const double total = low + heights[x][1];
        groups.push_back(
            {.x = x,
             .rods = {ChartBarRod{.fromY = 0,
                                  .toY = total,
                                  .color = blue,
                                  .width = 24,
                                  .stackSegments = {{0, low, blue}, {low, total, green}},
                                  .topRadius = 6}}});
    }
    // Half a unit on either side gives the outer rods, centred on 0 and 4, as much room as the
    // others.
    return withTitles({.barGroups = groups, .minX = -0.5, .maxX = 4.5, .maxY = 10}, 4.5);
}

ChartCanvasData crossingFill()
{
    // The level line at 10 meets the rising line, which gains 2 per unit, at x = 5, halfway
    // across.
    ChartLineSeries a{.spots = {{0, 10}, {10, 10}}, .color = blue, .width = 2.0};
    ChartLineSeries b{.spots = {{0, 0}, {10, 20}}, .color = orange, .width = 2.0};
    // The numbers are positions in lineSeries, so the order {a, b} in the return statement must
    // match them.
    chart_core::ChartFillBetween fill{.fromSeries = 0, .toSeries = 1};
    // The gradient is optional: colours and stops are set together or both stay at their defaults.
    if (const auto gradient =
            chart_core::directionalFillGradient(a.color, b.color, a.spots, b.spots)) {
        fill.gradient = gradient->colors;
        fill.gradientStops = gradient->stops;
    }
    return withTitles({.lineSeries = {a, b}, .fills = {fill}, .maxX = 10, .maxY = 20}, 10);
}

// Levels held until the next change, as a night's stages are, over a curved line.
ChartCanvasData stepLine()
{
    // A level lasts until the next spot, so stage 2 from x = 3.5 holds for only half a unit. The
    // last spot repeats level 4 to carry it from 9 to the right edge at 10.
    ChartLineSeries steps{.spots = {{0, 4},
                                    {1, 2},
                                    {2, 1},
                                    {3.5, 2},
                                    {4, 3},
                                    {5, 2},
                                    {6, 1},
                                    {7.5, 2},
                                    {8, 3},
                                    {9, 4},
                                    {10, 4}},
                          .color = blue,
                          .width = 2.0,
                          .isStepLine = true};
    // The curve's spots lie at 6.5 and higher and the steps at 4 and lower, which keeps the two
    // lines apart.
    ChartLineSeries curve{.spots = {{0, 7}, {2, 8.5}, {4, 6.5}, {6, 8}, {8, 7}, {10, 9}},
                          .color = orange,
                          .width = 2.0,
                          .curved = true};
    return withTitles({.lineSeries = {steps, curve}, .maxX = 10, .maxY = 10}, 10);
}

QWidget *canvasOf(ChartSample sample, const char *name)
{
    auto *canvas = new charts::ChartCanvas;
    canvas->setObjectName(QString::fromLatin1(name));
    canvas->setFixedSize(sampleSize);
    canvas->setData(chartSampleData(sample));
    return canvas;
}

} // namespace

ChartCanvasData chartSampleData(ChartSample sample)
{
    // There is no default label, so a compiler can warn when a new ChartSample has no case.
    switch (sample) {
    case ChartSample::LineWithGap:
        return lineWithGap();
    case ChartSample::DashedLine:
        return dashedLine();
    case ChartSample::StackedRods:
        return stackedRods();
    case ChartSample::CrossingFill:
        return crossingFill();
    case ChartSample::StepLine:
        return stepLine();
    }
    // Reached only for a value outside the enumerators; the result is then empty data without
    // titles.
    return {};
}

GallerySection *makeChartsSection()
{
    auto *section = new GallerySection(
        QStringLiteral("Chart canvas"),
        QStringLiteral("Lines with gaps, dashes, curves and steps, stacked rods and fills between "
                       "lines"));
    section->addRow(QStringLiteral("Lines"),
                    {canvasOf(ChartSample::LineWithGap, "chartLineWithGap"),
                     canvasOf(ChartSample::DashedLine, "chartDashedLine")});
    section->addRow(QStringLiteral("Rods and fills"),
                    {canvasOf(ChartSample::StackedRods, "chartStackedRods"),
                     canvasOf(ChartSample::CrossingFill, "chartCrossingFill")});
    section->addRow(QStringLiteral("Steps"), {canvasOf(ChartSample::StepLine, "chartStepLine")});
    return section;
}

} // namespace tavrolo::gallery
