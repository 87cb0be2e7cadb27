/*
 * Makes up two weeks of bedtimes and wake-ups and one night of sleep phases, and shows them on
 * four clock widgets. The points feed a density calculation for one dial and the strip, and a
 * clustering step for another dial, while the phases go in as ranges. All of these are gathered
 * into lists of ClockGraphItem, the one type that clockOf accepts, and clockOf also derives the
 * legend from the same list. The dates are fixed, so the samples do not change from day to day.
 */
#include "ui_kit/gallery/clock_graph_section.h"

#include "ui_kit/clock_graph/clock_graph_clustering.h"
#include "ui_kit/clock_graph/clock_graph_kde.h"
#include "ui_kit/clock_graph/clock_graph_widget.h"
#include "ui_kit/gallery/gallery_section.h"

#include <algorithm>

namespace tavrolo::gallery {

namespace {

using clock_graph::ClockFormat;
using clock_graph::ClockGraphConfiguration;
using clock_graph::ClockGraphDisplayMode;
using clock_graph::ClockGraphItem;
using clock_graph::ClockGraphPoint;
using clock_graph::ClockGraphRange;
using common::DateTime;

constexpr widget_spec::ArgbColor sleepStartColor{0xFF6366F1U};
constexpr widget_spec::ArgbColor wakeColor{0xFFF59E0BU};
constexpr widget_spec::ArgbColor deepColor{0xFF1D4ED8U};
constexpr widget_spec::ArgbColor remColor{0xFF14B8A6U};
constexpr QSize clockSampleSize(340, 240);

/// Two weeks of nights: bedtimes around 23:00 and wake-ups around 06:45.
std::vector<ClockGraphPoint> sleepPoints()
{
    // Offsets in minutes from 23:00 and 06:45, one per night; both arrays must have as many
    // entries as the loop has nights. Bedtimes run from 22:15 to 23:40 and wake-ups from 06:15 to
    // 07:25.
    constexpr int bedMinutes[] = {-35, 10, -20, 25, 0, 40, -10, 15, -45, 5, 30, -5, 20, -15};
    constexpr int wakeMinutes[] = {0, -20, 15, 5, -10, 40, 10, -5, 25, -30, 0, 20, -15, 35};
    std::vector<ClockGraphPoint> points;
    for (int night = 0; night < 14; ++night) {
        const DateTime evening = DateTime::local(2025, 3, 1 + night, 23, 0);
        points.push_back({evening.add(std::chrono::minutes(bedMinutes[night])),
                          sleepStartColor,
                          QStringLiteral("Sleep start")});
        // The wake-up belongs to the next morning: night 0 starts at 22:25 on 1 March and ends at
        // 06:45 on 2 March.
        points.push_back({DateTime::local(2025, 3, 2 + night, 6, 45)
                              .add(std::chrono::minutes(wakeMinutes[night])),
                          wakeColor,
                          QStringLiteral("Wake-up")});
    }
    return points;
}

std::vector<ClockGraphRange> phaseRanges()
{
    const auto range =
        [](int hour, int minute, int minutes, widget_spec::ArgbColor color, const QString &label) {
            // Hours before noon fall on 2 March and later ones on 1 March, so the phases form one
            // night.
            const DateTime start = DateTime::local(2025, 3, hour < 12 ? 2 : 1, hour, minute);
            const DateTime end = start.add(std::chrono::minutes(minutes));
            // A range wraps when its end falls on another date: 23:40 plus 50 minutes is 00:30 on
            // the next day, whereas 01:30 plus 40 minutes stays on the same one.
            return ClockGraphRange{.time = start,
                                   .endTime = end,
                                   .wrapsAround = start.date() != end.date(),
                                   .color = color,
                                   .label = label};
        };
    return {range(23, 40, 50, deepColor, QStringLiteral("Deep")),
            range(1, 30, 40, deepColor, QStringLiteral("Deep")),
            range(2, 40, 30, remColor, QStringLiteral("REM")),
            range(4, 50, 45, remColor, QStringLiteral("REM"))};
}

std::vector<clock_graph::ClockGraphLegendItem> legendOf(const std::vector<ClockGraphItem> &items)
{
    std::vector<clock_graph::ClockGraphLegendItem> legend;
    // Legend times are averages taken from the items, so they follow the sample data when it is
    // changed.
    for (const auto &average : clock_graph::kde::calculateAverages(items))
        legend.push_back({average.label,
                          average.color,
                          average.time.toQDateTime().toString(QStringLiteral("HH:mm"))});
    return legend;
}

// Adds points, ranges or other items to the mixed list; Item must convert to ClockGraphItem. The
// two vectors must be different objects, since insert may not read from the vector it is growing.
template<typename Item>
void append(std::vector<ClockGraphItem> &items, const std::vector<Item> &more)
{
    items.insert(items.end(), more.begin(), more.end());
}

QWidget *clockOf(const char *name,
                 const ClockGraphConfiguration &configuration,
                 std::vector<ClockGraphItem> items)
{
    auto *clock = new clock_graph::ClockGraphWidget;
    clock->setObjectName(QString::fromLatin1(name));
    clock->setFixedSize(clockSampleSize);
    clock->setConfiguration(configuration);
    // The legend has to be built before the next line moves the items away.
    clock->setLegendItems(legendOf(items));
    clock->setData(std::move(items));
    return clock;
}

// Returns the points themselves followed by the density computed from them. The format should
// agree with the clock face on which the items are shown.
std::vector<ClockGraphItem> densityItems(ClockFormat format)
{
    const auto points = sleepPoints();
    std::vector<ClockGraphItem> items;
    append(items, points);
    append(items, clock_graph::kde::calculateFromPoints(points, format));
    return items;
}

} // namespace

GallerySection *makeClockGraphSection()
{
    auto *section = new GallerySection(
        QStringLiteral("Clock graph"),
        QStringLiteral("Times of day on a 24- or 12-hour dial and on a strip across midnight"));
    std::vector<ClockGraphItem> phases;
    append(phases, phaseRanges());
    // Clustered in time-of-day order, so the shaded outline runs round the dial.
    auto byTimeOfDay = sleepPoints();
    // The key counts minutes from noon, so an evening and the following morning stay in order:
    // 23:00 gives 11 * 60 = 660, midnight 720 and 06:45 gives 1125. Counting from midnight would
    // put the wake-ups before the bedtimes. The sort is stable, so the two wake-ups at exactly
    // 06:45 keep their date order.
    std::ranges::stable_sort(byTimeOfDay, {}, [](const ClockGraphPoint &point) {
        return (point.time.hour() + 12) % 24 * 60 + point.time.minute();
    });
    std::vector<ClockGraphItem> clusters;
    append(clusters, clock_graph::clustering::clusterTimePoints(byTimeOfDay));
    section->addRow(QStringLiteral("Dial"),
                    {clockOf("clockDensity24", {}, densityItems(ClockFormat::Hour24)),
                     clockOf("clockPhases12", {.clockFormat = ClockFormat::Hour12}, phases)});
    section->addRow(QStringLiteral("Clusters and strip"),
                    {clockOf("clockClusters24", {}, clusters),
                     clockOf("clockStrip",
                             {.displayMode = ClockGraphDisplayMode::Linear},
                             densityItems(ClockFormat::Hour24))});
    return section;
}

} // namespace tavrolo::gallery
