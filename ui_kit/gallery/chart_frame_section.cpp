/*
 * Builds its samples from one small table of constants: a sine formula turns an entry into 28
 * daily rows, so the data is the same on each run. The series go into fixed-size graphs of
 * different heights and, once statistics are attached, into legends shown without a graph. One
 * more graph is handed out without a fixed size, for a caller that lays it out itself. Widgets are
 * created without a parent and passed on to the section or the caller.
 */
#include "ui_kit/gallery/chart_frame_section.h"

#include "ui_kit/chart_core/row_json.h"
#include "ui_kit/charts/inline_graph_legend.h"
#include "ui_kit/charts/legend_glyph_painter.h"
#include "ui_kit/charts/multi_type_graph_widget.h"
#include "ui_kit/charts/rich_legend_widget.h"
#include "ui_kit/gallery/gallery_section.h"

#include <QDate>
#include <QPainter>

#include <cmath>

namespace tavrolo::gallery {

using chart_core::TavroloVariableWithData;
using widget_spec::GraphType;
using widget_spec::Json;
using widget_spec::TavroloVariable;

namespace {

const QDate frameFirstDay(2024, 6, 3);
constexpr int frameDays = 28;

struct FrameSeries
{
    // Serves as the variable's key, as its metric and as the column name in the rows, so the three
    // must stay the same string.
    const char *metric;
    const char *name;
    GraphType type;
    std::uint32_t color;
    // Middle of the wave, and also added to the sine's argument, so that series with different
    // bases do not rise and fall in step.
    double base;
    // Largest distance from the base: 30'000 around 40'000 keeps distance between 10,000 and
    // 70,000.
    double swing;
};

// A month of riding: distance bars, resting heart rate and HRV lines.
constexpr FrameSeries frameSeries[] = {
    {"training.distance", "Distance", GraphType::Bar, 0xFF3B82F6U, 40'000, 30'000},
    {"sleep.hr_resting", "Resting heart rate", GraphType::Line, 0xFFF97316U, 50, 4},
    {"sleep.hrv_average", "HRV", GraphType::SmoothLine, 0xFF22C55EU, 62, 9},
};

TavroloVariableWithData monthOf(const FrameSeries &series)
{
    TavroloVariable variable;
    variable.key = QString::fromLatin1(series.metric);
    variable.metric = variable.key;
    variable.name = QString::fromLatin1(series.name);
    variable.type = series.type;
    variable.color = {series.color};
    // Bars are daily amounts, so they sum and use the left axis. The lines are levels, so they
    // average and use the right axis, where values near 50 are not flattened by distances in the
    // tens of thousands.
    variable.calculationType = series.type == GraphType::Bar
                                   ? widget_spec::CalculationType::Sum
                                   : widget_spec::CalculationType::Average;
    variable.yAxisSide = series.type == GraphType::Bar ? widget_spec::YAxisSide::Left
                                                       : widget_spec::YAxisSide::Right;
    TavroloVariableWithData data{.variable = variable};
    for (int day = 0; day < frameDays; ++day) {
        // Resting heart rate on day 0 is 50 + 4 * sin(50), about 48.95, which rounds to 49. A step
        // of 0.7 radians repeats the wave about every nine days.
        const double value =
            std::round(series.base + series.swing * std::sin(day * 0.7 + series.base));
        // A day whose value is not above zero gets no row, so a swing larger than the base would
        // put holes in the series.
        if (value <= 0)
            continue;
        data.data.push_back(metric_query::Row{
            {QStringLiteral("date"), frameFirstDay.addDays(day).toString(Qt::ISODate)},
            {QString::fromLatin1(series.metric), value}});
    }
    return data;
}

charts::MultiTypeGraphWidget *frameOf(const char *name,
                                      QSize size,
                                      std::vector<TavroloVariableWithData> series,
                                      const QString &title)
{
    auto *graph = new charts::MultiTypeGraphWidget;
    graph->setObjectName(QString::fromLatin1(name));
    graph->setFixedSize(size);
    graph->setAnimate(false);
    graph->setTitle(title);
    chart_core::GraphConfiguration configuration;
    configuration.xAxisType = widget_spec::XAxisType::Date;
    graph->setData(configuration, std::move(series));
    return graph;
}

// Takes entries from the front of the table: 1 is distance alone, 2 adds resting heart rate and 3
// adds HRV. The index is not checked, so count must not exceed 3; 0 gives an empty vector.
std::vector<TavroloVariableWithData> firstSeries(std::size_t count)
{
    std::vector<TavroloVariableWithData> series;
    for (std::size_t i = 0; i < count; ++i)
        series.push_back(monthOf(frameSeries[i]));
    return series;
}

// The legends alone read statistics the chart would otherwise compute.
std::vector<TavroloVariableWithData> withStatistics(std::vector<TavroloVariableWithData> series)
{
    // Iterates by reference because the statistics are written into the by-value copy that is
    // returned.
    for (TavroloVariableWithData &one : series)
        one.statistics = widget_spec::MetricStatistics::fromData(chart_core::rowsToJson(one.data),
                                                                 one.variable.metric.toStdString());
    return series;
}

/// The six legend glyphs side by side in one colour.
class GlyphStrip final : public QWidget
{
public:
    // Six cells of 28 px make 168 px. A 16 by 12 glyph sits 4 px from the left and 2 px from the
    // top of its cell.
    GlyphStrip() { setFixedSize(6 * 28, 16); }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        QPainter painter(this);
        for (int i = 0; i < 6; ++i) {
            // Translations add up, so without save and restore the second glyph would start at 36
            // px and not at 32.
            painter.save();
            painter.translate(i * 28 + 4, 2);
            // The cast relies on LegendGlyph having the values 0 to 5; the 6 here and in the
            // strip's width must change together.
            charts::LegendGlyphPainter(static_cast<chart_core::LegendGlyph>(i), QColor(0xFF3B82F6U))
                .paint(painter, QSizeF(16, 12));
            painter.restore();
        }
    }
};

QWidget *legendsSample()
{
    auto *rich = new charts::RichLegendWidget;
    rich->setObjectName(QStringLiteral("galleryRichLegend"));
    auto series = withStatistics(firstSeries(3));
    // The fourth entry repeats the first series under another name. push_back copes with an
    // element of its own vector even when it has to reallocate.
    series.push_back(series[0]);
    series.back().variable.name = QStringLiteral("Distance last year");
    rich->setSeries(series, widget_spec::GraphLegendStyle::Classic, 3);
    // The hint is read after setSeries, so that it can take the four entries into account.
    rich->setFixedSize(360, rich->sizeHint().height());
    return rich;
}

QWidget *inlineSample(bool valueOnly, std::size_t count)
{
    auto *legend = new charts::InlineGraphLegend;
    auto series = withStatistics(firstSeries(count));
    legend->setSeries(series, valueOnly);
    legend->setFixedSize(count > 1 ? 240 : legend->sizeHint().width(), 20);
    return legend;
}

} // namespace

charts::MultiTypeGraphWidget *makeDashboardChartSample()
{
    // Unlike in frameOf, no size is fixed here, so a dashboard card can stretch the graph to its
    // own area.
    auto *graph = new charts::MultiTypeGraphWidget;
    graph->setObjectName(QStringLiteral("dashboardChart"));
    graph->setAnimate(false);
    graph->setTitle(QStringLiteral("Riding and recovery"));
    chart_core::GraphConfiguration configuration;
    configuration.xAxisType = widget_spec::XAxisType::Date;
    graph->setData(configuration, firstSeries(3));
    return graph;
}

GallerySection *makeChartFrameSection()
{
    auto *section = new GallerySection(
        QStringLiteral("Chart frame and legends"),
        QStringLiteral("A configured chart with as much chrome as its height allows, the legends "
                       "and their glyphs"));
    // The samples pass no density to the graph; they differ only in size, series and title, which
    // leaves the choice of chrome to the graph itself.
    section->addRow(QStringLiteral("Full"),
                    {frameOf("chartFrameFull",
                             QSize(560, 320),
                             firstSeries(3),
                             QStringLiteral("Riding and recovery"))});
    section->addRow(
        QStringLiteral("Compact, tight"),
        {frameOf("chartFrameCompact", QSize(320, 200), firstSeries(2), {}),
         frameOf("chartFrameTight", QSize(320, 150), firstSeries(1), QStringLiteral("Distance"))});
    section->addRow(
        QStringLiteral("Bare, empty"),
        {frameOf(
             "chartFrameMinimal", QSize(240, 100), firstSeries(2), QStringLiteral("Hidden title")),
         frameOf("chartFrameEmpty", QSize(240, 160), {}, {})});
    section->addRow(QStringLiteral("Legends"),
                    {legendsSample(), inlineSample(false, 3), inlineSample(true, 1)});
    section->addRow(QStringLiteral("Glyphs"), {new GlyphStrip});
    return section;
}

} // namespace tavrolo::gallery
