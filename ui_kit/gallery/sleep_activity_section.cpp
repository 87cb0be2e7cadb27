/*
 * Fills the sleep and activity charts with made-up data and puts a hover on each filled one, so
 * its card shows without a pointer. Every builder follows the same order: make the view, fix its
 * size, give it data, then hover. The hypnogram and the sample lines count their minutes from the
 * same night start, while the activity chart has its own morning.
 */
#include "ui_kit/gallery/sleep_activity_section.h"

#include "ui_kit/chart_core/chart_hover_controller.h"
#include "ui_kit/charts/activity_class_graph.h"
#include "ui_kit/charts/minute_strip_chart.h"
#include "ui_kit/charts/sleep_hypnogram_graph.h"
#include "ui_kit/charts/sleep_multi_type_graph_body.h"
#include "ui_kit/gallery/gallery_section.h"

#include <cmath>

namespace tavrolo::gallery {

using chart_core::SleepStage;
using common::DateTime;

namespace {

constexpr QSize sleepChartSize(500, 220);
// The night runs from here for 450 minutes, so it ends at 06:10 the next morning.
const DateTime nightStart = DateTime::local(2024, 6, 3, 22, 40);

// A night of seven and a half hours: stage changes every so many minutes.
constexpr std::pair<int, SleepStage> nightStages[] = {
    {0, SleepStage::Awake},
    {12, SleepStage::Light},
    {40, SleepStage::Deep},
    {95, SleepStage::Light},
    {120, SleepStage::Rem},
    {150, SleepStage::Light},
    {170, SleepStage::Deep},
    {215, SleepStage::Light},
    {250, SleepStage::Rem},
    {290, SleepStage::Awake},
    {296, SleepStage::Light},
    {340, SleepStage::Rem},
    {390, SleepStage::Light},
    {440, SleepStage::Awake},
    {450, SleepStage::Awake},
};

// Hovers the strip chart's given minute.
void hoverMinute(charts::MinuteStripChart *chart, std::size_t minute)
{
    // The chart may be null and the minute may lie past the data; in both cases nothing is
    // hovered. The minute is used as an index into the x values, so it matches the clock only
    // while the chart holds one value per minute from its start.
    if (!chart)
        return;
    const auto &xs = chart->hoverController().xValues();
    if (minute < xs.size())
        chart->hoverController().showAtX(xs[minute]);
}

QWidget *hypnogram()
{
    std::vector<std::pair<DateTime, SleepStage>> timeline;
    // Turns the offsets into points in time. The table's last two entries are both Awake, at 440
    // and 450, so the timeline reaches minute 450, where the samples end too.
    for (const auto &[minute, stage] : nightStages)
        timeline.emplace_back(nightStart.add(std::chrono::minutes(minute)), stage);
    auto *view = new charts::SleepHypnogramGraphView;
    view->setFixedSize(sleepChartSize);
    view->setData(chart_core::sleepHypnogramPointsFromTimeline(std::move(timeline)),
                  {.awake = QStringLiteral("Awake"),
                   .rem = QStringLiteral("REM"),
                   .light = QStringLiteral("Light"),
                   .deep = QStringLiteral("Deep")},
                  QStringLiteral("No sleep stages"));
    // Has to follow setData, since the x values come from the data. Minute 180 is 01:40, inside
    // the deep sleep that runs from 170 to 215.
    hoverMinute(view->chart(), 180);
    return view;
}

// Makes one smooth line: a sine of the given swing around base, with a period of about 232
// minutes, that sinks by 1 every 90 minutes. It starts exactly at base and has drifted down by 5
// at the end of the night.
chart_core::SleepSampleSeries samples(const char *kind,
                                      const char *label,
                                      std::uint32_t color,
                                      double base,
                                      double swing,
                                      int everyMinutes)
{
    chart_core::SleepSampleSeries series{
        .kind = QString::fromLatin1(kind), .label = QString::fromLatin1(label), .color = {color}};
    // The end is included, so a step of 5 gives 91 points and a step of 10 gives 46. Steps that
    // divide 450 put the last point on the end of the night.
    for (int minute = 0; minute <= 450; minute += everyMinutes)
        series.points.push_back({nightStart.add(std::chrono::minutes(minute)),
                                 base + swing * std::sin(minute / 37.0) - minute / 90.0});
    return series;
}

QWidget *sampleBody()
{
    auto *body = new charts::SleepMultiTypeGraphBody;
    body->setFixedSize(sleepChartSize);
    // Breathing is sampled half as often as the other two, so the body gets series with different
    // numbers of points.
    body->setSeries({samples("hr", "Heart rate", 0xFFEF4444U, 52, 4, 5),
                     samples("hrv", "HRV", 0xFF22C55EU, 64, 10, 5),
                     samples("breathing", "Breathing rate", 0xFF3B82F6U, 14, 1.2, 10)});
    // Here the x value is worked out directly, as milliseconds since the epoch; a double holds
    // these exactly. Minute 200 is a multiple of both 5 and 10, so each of the three series has a
    // sample there.
    body->hoverController().showAtX(
        static_cast<double>(nightStart.add(std::chrono::minutes(200)).millisecondsSinceEpoch()));
    return body;
}

QWidget *activityDay()
{
    std::vector<std::pair<DateTime, int>> timeline;
    const DateTime dayStart = DateTime::local(2024, 6, 4, 6, 0);
    // Fifteen-minute blocks of a morning: waking, a commute, a desk and a ride.
    constexpr int blocks[] = {0, 1, 1, 2, 3, 4, 2, 2, 2, 2, 3, 1, 2, 2, 4, 5, 5, 4, 3, 1};
    // Twenty blocks of 15 minutes cover 300 minutes, with the last one starting at 10:45.
    for (std::size_t i = 0; i < std::size(blocks); ++i)
        timeline.emplace_back(dayStart.add(std::chrono::minutes(15 * static_cast<int>(i))),
                              blocks[i]);
    auto *view = new charts::ActivityClassGraphView;
    view->setFixedSize(sleepChartSize);
    view->setPoints(chart_core::activityClassPointsFromTimeline(std::move(timeline)));
    // Minute 230 is 09:50 and falls in block 15 (225 to 240), which has class 5, the highest in
    // the list.
    hoverMinute(view->chart(), 230);
    return view;
}

QWidget *emptyActivity()
{
    auto *view = new charts::ActivityClassGraphView;
    view->setFixedSize(240, 120);
    // No points at all, which shows the chart's empty state; there is nothing to hover.
    view->setPoints({});
    return view;
}

} // namespace

GallerySection *makeSleepActivityChartsSection()
{
    auto *section = new GallerySection(
        QStringLiteral("Sleep and activity charts"),
        QStringLiteral("A night's stages and samples and a day's activity classes, minute by "
                       "minute, with the hovered minute's card"));
    section->addRow(QStringLiteral("Hypnogram"), {hypnogram()});
    section->addRow(QStringLiteral("Night samples"), {sampleBody()});
    section->addRow(QStringLiteral("Activity classes"), {activityDay(), emptyActivity()});
    return section;
}

} // namespace tavrolo::gallery
