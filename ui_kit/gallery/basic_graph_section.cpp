/*
 * Builds the gallery's examples of the configurable chart from fixed data, so that they look alike
 * on each run. seriesOf describes a series, dailyRows turns an array of daily values into its
 * dated rows, and chartOf or comparedChart hands the result to a chart of fixed size. mixedChart
 * is the common base of the plain, hovered and inspecting examples. hovered then places the hover
 * by index, which works only once the chart has prepared its data, so it also listens for that.
 */
#include "ui_kit/gallery/basic_graph_section.h"

#include "ui_kit/chart_core/chart_hover_controller.h"
#include "ui_kit/chart_core/chart_inspect_controller.h"
#include "ui_kit/charts/basic_graph_widget.h"
#include "ui_kit/gallery/gallery_section.h"

#include <QDate>

namespace tavrolo::gallery {

using chart_core::TavroloVariableWithData;
using widget_spec::GraphType;
using widget_spec::Json;
using widget_spec::TavroloVariable;

namespace {

constexpr QSize wideChartSize(620, 240);
constexpr QSize emptyChartSize(300, 200);
// Index 0 of the value arrays is this Monday and index 13 is Sunday 19 May.
const QDate firstDay(2024, 5, 6);

// A fortnight of rides: distance on the days ridden, resting heart rate every morning.
constexpr double rideMetres[] = {
    42'000, 0, 0, 65'000, 30'000, 0, 110'000, 0, 38'000, 0, 72'000, 45'000, 0, 128'000};
// Has a value for each of the fourteen days, so no morning is skipped by dailyRows.
constexpr double restingHr[] = {48, 49, 47, 51, 50, 48, 53, 51, 49, 47, 50, 52, 49, 54};

// Key, metric and name all start out as the metric. Callers that show one metric twice set their
// own keys and names, as comparedChart does.
TavroloVariable seriesOf(GraphType type, const char *metric, std::uint32_t color)
{
    return TavroloVariable{}.copyWith([&](TavroloVariable &v) {
        v.key = QString::fromLatin1(metric);
        v.metric = QString::fromLatin1(metric);
        v.name = v.metric;
        v.type = type;
        v.color = {color};
    });
}

// Pairs each value with firstDay plus its index and leaves out days of zero or less. Row numbers
// therefore differ from day numbers: rideMetres gives eight rows, for 6, 9, 10, 12, 14, 16, 17 and
// 19 May. An empty span gives a series without rows.
TavroloVariableWithData dailyRows(TavroloVariable series, std::span<const double> values)
{
    TavroloVariableWithData data{.variable = std::move(series)};
    const std::string metric = data.variable.metric.toStdString();
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] <= 0)
            continue;
        const QDate day = firstDay.addDays(static_cast<qint64>(i));
        data.data.push_back(metric_query::Row{{QStringLiteral("date"), day.toString(Qt::ISODate)},
                                              {data.variable.metric, values[i]}});
    }
    return data;
}

charts::BasicGraphWidget *chartOf(const char *name,
                                  QSize size,
                                  std::vector<TavroloVariableWithData> series,
                                  bool correlations = false)
{
    auto *chart = new charts::BasicGraphWidget;
    chart->setObjectName(QString::fromLatin1(name));
    chart->setFixedSize(size);
    // Set before the data arrive, so the chart doesn't animate towards them.
    chart->setAnimate(false);
    chart_core::GraphConfiguration configuration;
    configuration.xAxisType = widget_spec::XAxisType::Date;
    configuration.showCorrelations = correlations;
    // The flag and the mode are set together, so a chart never has correlations on with the mode
    // None.
    configuration.correlationMode =
        correlations ? widget_spec::CorrelationMode::Heatmap : widget_spec::CorrelationMode::None;
    chart->setData(configuration, std::move(series));
    return chart;
}

// Hovers the chart's given x position (an index into its hover positions) once its data are
// prepared.
QWidget *hovered(charts::BasicGraphWidget *chart, std::size_t position)
{
    const auto hover = [chart, position] {
        const auto &xs = chart->preparation().hoverXValues;
        // Before the preparation there may be fewer positions than asked for; the call then does
        // nothing and is made again on the signal.
        if (position < xs.size())
            chart->hoverController().showAtX(xs[position]);
    };
    // The chart is also the context object, so the connection ends with it and the captured
    // pointer isn't used afterwards. Each later preparation places the hover again.
    QObject::connect(chart, &charts::BasicGraphWidget::prepared, chart, hover);
    // Covers a chart that was prepared before the connection was made.
    hover();
    return chart;
}

// Two weeks of distance compared, with the difference in the card and a tag on one day.
QWidget *comparedChart()
{
    TavroloVariable thisWeek = seriesOf(GraphType::Line, "training.distance", 0xFF3B82F6U);
    thisWeek.key = QStringLiteral("thisWeek");
    thisWeek.name = QStringLiteral("This fortnight");
    TavroloVariable lastWeek = seriesOf(GraphType::Area, "training.distance", 0xFF22C55EU);
    lastWeek.key = QStringLiteral("lastWeek");
    lastWeek.name = QStringLiteral("Last fortnight");
    // Rides on other days than rideMetres, such as index 1 and 9, so the days of both together
    // number more than those of either.
    constexpr double lastRides[] = {
        30'000, 20'000, 0, 55'000, 40'000, 0, 90'000, 0, 45'000, 20'000, 60'000, 0, 0, 100'000};
    auto rides = dailyRows(thisWeek, rideMetres);
    // Row 3, not day 3: the zeros are skipped, so this is the 110 km ride of 12 May. Changing
    // which earlier days are zero moves the tag to another day.
    rides.data[3].set(QStringLiteral("tag.tag"), QStringLiteral("Race"));
    rides.data[3].set(QStringLiteral("tag.color"), QStringLiteral("#EF4444"));
    auto *chart = new charts::BasicGraphWidget;
    chart->setObjectName(QStringLiteral("basicGraphCompared"));
    chart->setFixedSize(wideChartSize);
    chart->setAnimate(false);
    chart_core::GraphConfiguration configuration;
    configuration.xAxisType = widget_spec::XAxisType::Date;
    configuration.fillBetweenPeriodOverPeriod = true;
    configuration.showTags = true;
    chart->setData(configuration, {std::move(rides), dailyRows(lastWeek, lastRides)});
    // 12 May: both fortnights ridden, and the race.
    return hovered(chart, 4);
}

// Declared ahead because inspectedChart calls it. The default argument stands here only, since C++
// doesn't allow the definition to repeat it.
charts::BasicGraphWidget *mixedChart(const QString &name, bool correlations = false);

// The mixed chart on a phone while inspecting, with the correlation card in its corner.
QWidget *inspectedChart()
{
    charts::BasicGraphWidget *chart = mixedChart(QStringLiteral("basicGraphInspected"), true);
    chart->setFeatures({.mobileInspect = true});
    chart->inspectController()->activate();
    const QString distance = QStringLiteral("Distance");
    const QString heartRate = QStringLiteral("Resting heart rate");
    // The matrix holds the pair in both directions with the same value. The names serve as keys in
    // all three fields and equal the series names set in mixedChart, so they must be changed
    // together.
    chart->setCorrelationData(chart_core::CorrelationDisplayData{
        .correlationMatrix = {{distance, {{heartRate, -0.456}}}, {heartRate, {{distance, -0.456}}}},
        .variableColors = {{distance, {0xFF3B82F6U}}, {heartRate, {0xFFF97316U}}},
        .allVariableNames = {distance, heartRate}});
    return hovered(chart, 4);
}

charts::BasicGraphWidget *mixedChart(const QString &name, bool correlations)
{
    TavroloVariable rides = seriesOf(GraphType::Bar, "training.distance", 0xFF3B82F6U);
    rides.name = QStringLiteral("Distance");
    TavroloVariable heartRate = seriesOf(GraphType::Line, "sleep.hr_resting", 0xFFF97316U);
    heartRate.name = QStringLiteral("Resting heart rate");
    heartRate.calculationType = widget_spec::CalculationType::Average;
    // Metres reach 128,000 while the heart rate stays between 47 and 54; on a shared axis its line
    // would lie flat at the bottom.
    heartRate.yAxisSide = widget_spec::YAxisSide::Right;
    heartRate.showLinearTrend = true;
    heartRate.valueLabelMode = widget_spec::GraphValueLabelMode::Extremes;
    auto *chart = chartOf("basicGraphMixed",
                          wideChartSize,
                          {dailyRows(rides, rideMetres), dailyRows(heartRate, restingHr)},
                          correlations);
    // Replaces the name chartOf was given, so that the several mixed charts can be told apart.
    chart->setObjectName(name);
    return chart;
}

} // namespace

GallerySection *makeBasicGraphSection()
{
    auto *section = new GallerySection(
        QStringLiteral("Configurable chart"),
        QStringLiteral("Bars and lines over one axis of days, overlays, value labels and the "
                       "empty states"));
    section->addRow(QStringLiteral("Bars and a line"),
                    {mixedChart(QStringLiteral("basicGraphMixed"))});
    section->addRow(QStringLiteral("Hovered"),
                    {hovered(mixedChart(QStringLiteral("basicGraphHovered")), 11)});
    section->addRow(QStringLiteral("Compared, tagged"), {comparedChart()});
    section->addRow(QStringLiteral("Inspecting"), {inspectedChart()});
    // The two ways to be empty: no series at all, and one series whose rows are missing.
    section->addRow(
        QStringLiteral("Empty"),
        {chartOf("basicGraphNoSeries", emptyChartSize, {}),
         chartOf("basicGraphNoPoints",
                 emptyChartSize,
                 {dailyRows(seriesOf(GraphType::Line, "training.distance", 0xFF3B82F6U), {})})});
    return section;
}

} // namespace tavrolo::gallery
