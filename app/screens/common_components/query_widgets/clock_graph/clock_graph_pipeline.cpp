/*
 * Turns the rows of a clock graph query into drawable items and a legend, and supplies the query's
 * variables, filters and configuration. In buildClockGraph the registered source converts rows to
 * items, density curves are added from the points and spans, the legend is made from that list,
 * and clusters come last. Errors are returned as texts in the result at three levels: a single
 * row, the whole build, or the clustering alone. The functions keep no state between calls, so
 * what they need comes in as arguments.
 */
#include "screens/common_components/query_widgets/clock_graph/clock_graph_pipeline.h"

#include "runtime/tasks.h"
#include "ui_kit/clock_graph/clock_graph_clustering.h"
#include "ui_kit/clock_graph/clock_graph_kde.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>

namespace tavrolo::query_widgets {

using clock_graph::ClockGraphItem;
using widget_spec::ClockGraphViewMode;

// This is the interface's only virtual that is not pure. Defining it out of line lets compilers
// that follow the Itanium ABI emit the vtable here.
SleepClockItemsSource::~SleepClockItemsSource() = default;

namespace {

struct ViewModeRow
{
    ClockGraphViewMode mode;
    const char *label;
    bool start;
    bool end;
    bool phases;
};

// The view modes in the editor's order, their labels and the variables they need.
constexpr ViewModeRow viewModes[] = {
    {ClockGraphViewMode::SleepStartTime, "Sleep Start Time", true, false, false},
    {ClockGraphViewMode::SleepEndTime, "Sleep End Time", false, true, false},
    {ClockGraphViewMode::SleepStartAndEnd, "Sleep Start & End Times", true, true, false},
    {ClockGraphViewMode::SleepPhases, "Sleep Phases", true, true, true},
    {ClockGraphViewMode::DeepSleep, "Deep Sleep", true, true, true},
    {ClockGraphViewMode::RemSleep, "REM Sleep", true, true, true},
    {ClockGraphViewMode::LightSleep, "Light Sleep", true, true, true},
    {ClockGraphViewMode::SleepDisruptions, "Sleep Disruptions", true, true, true},
};

// The enum's numeric value is the index and the row's mode member is not compared. The table must
// therefore list the modes in enumerator order, counting from zero, and a new enumerator needs its
// row at the matching place, or the lookup returns the wrong row or reads past the end.
const ViewModeRow &rowOf(ClockGraphViewMode mode)
{
    return viewModes[static_cast<std::size_t>(mode)];
}

} // namespace

// The order is fixed as start, end, phase. SleepEndTime gives just sleep.end_time, while DeepSleep
// gives all three. The five modes with phases query the same variables and differ only in what the
// items source makes of the rows.
QStringList getRequiredVariablesForViewMode(ClockGraphViewMode mode)
{
    const ViewModeRow &row = rowOf(mode);
    QStringList variables;
    if (row.start)
        variables << QStringLiteral("sleep.start_time");
    if (row.end)
        variables << QStringLiteral("sleep.end_time");
    if (row.phases)
        variables << QStringLiteral("sleep.sleep_phase");
    return variables;
}

QString clockGraphViewModeLabel(ClockGraphViewMode mode)
{
    return QString::fromLatin1(rowOf(mode).label);
}

clock_graph::ClockGraphConfiguration
clockGraphConfigFromSpec(const widget_spec::TavroloWidgetSpecV2 &spec)
{
    clock_graph::ClockGraphConfiguration configuration;
    // The id is set for any spec; the other fields keep their defaults when the presentation is
    // not a clock graph.
    configuration.id = spec.id();
    if (const auto *clock = spec.presentation().as<widget_spec::ClockGraphPresentation>()) {
        configuration.clockFormat = clock->clockFormat;
        configuration.viewMode = clock->viewMode;
        configuration.displayMode = clock->displayMode;
        configuration.selectedIntegration = clock->selectedIntegration;
        configuration.showAverages = clock->showAverages;
    }
    return configuration;
}

std::optional<std::vector<widget_spec::TavroloFilter>>
clockGraphQueryFilters(const std::vector<widget_spec::TavroloFilter> &filters,
                       const std::optional<QString> &selectedIntegration)
{
    // Working on a copy keeps the integration filter out of the caller's list, so repeated fetches
    // do not pile it up. Two widget filters and a chosen integration give three filters, the
    // integration last.
    std::vector<widget_spec::TavroloFilter> query = filters;
    if (selectedIntegration) {
        query.push_back({.metric = QStringLiteral("integration"),
                         .comparison = widget_spec::QuerableItemFilterComparison::Equal,
                         .values = {widget_spec::Json(selectedIntegration->toStdString())},
                         .id = QString(clockGraphIntegrationFilterId)});
    }
    if (query.empty())
        return std::nullopt;
    return query;
}

// The text takes no clock format, so it is always on the 24-hour clock: five past seven in the
// evening is "19:05" and midnight is "00:00".
QString clockAverageTimeText(const common::DateTime &time)
{
    return QStringLiteral("%1:%2")
        .arg(time.hour(), 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'));
}

std::vector<clock_graph::ClockGraphLegendItem>
clockGraphLegend(const std::vector<ClockGraphItem> &items)
{
    // If several averages carry the same label, the last one wins.
    std::map<QString, common::DateTime> averageByLabel;
    for (const auto &indicator : clock_graph::kde::calculateAverages(items))
        averageByLabel.insert_or_assign(indicator.label, indicator.time);

    std::vector<clock_graph::ClockGraphLegendItem> legend;
    const auto known = [&legend](const QString &label) {
        // Few series: a look through the entries beats a map, the last one first.
        return std::any_of(legend.rbegin(), legend.rend(), [&label](const auto &entry) {
            return entry.variable == label;
        });
    };
    // Items sharing a label fold into one entry, so the labels A, B, A give two entries, A with
    // the colour of its first item. Curves already in the list count as items too, but add an
    // entry only if their label is new.
    for (const ClockGraphItem &item : items) {
        const QString &label = clock_graph::itemLabel(item);
        if (known(label))
            continue;
        const auto average = averageByLabel.find(label);
        legend.push_back({.variable = label,
                          .color = clock_graph::itemColor(item),
                          .averageTime = average == averageByLabel.end()
                                             ? QString()
                                             : clockAverageTimeText(average->second)});
    }
    return legend;
}

// Only points and ranges are picked out; other kinds of item are ignored. buildClockGraph calls
// the other overload directly, as it has already separated the two.
std::vector<clock_graph::ClockGraphCluster>
clockGraphClusters(const std::vector<ClockGraphItem> &items)
{
    return clockGraphClusters(clock_graph::itemsOfKind<clock_graph::ClockGraphPoint>(items),
                              clock_graph::itemsOfKind<clock_graph::ClockGraphRange>(items));
}

std::vector<clock_graph::ClockGraphCluster>
clockGraphClusters(const std::vector<clock_graph::ClockGraphPoint> &points,
                   const std::vector<clock_graph::ClockGraphRange> &spans)
{
    auto clusters = clock_graph::clustering::clusterTimePoints(points);
    auto spanClusters = clock_graph::clustering::clusterTimeRanges(spans);
    clusters.insert(clusters.end(),
                    std::make_move_iterator(spanClusters.begin()),
                    std::make_move_iterator(spanClusters.end()));
    // The limit applies to both kinds together: one point cluster and one span cluster are kept,
    // while a single cluster of either kind gives an empty result.
    if (clusters.size() < 2)
        return {};
    return clusters;
}

// Two try blocks separate what is essential from what is extra: an error in the first empties the
// result, an error in the second costs only the clusters. The points and spans are declared
// outside both because the second still needs them.
ClockGraphBuild buildClockGraph(metric_query::Rows rows,
                                ClockGraphViewMode mode,
                                widget_spec::ClockFormat format,
                                std::shared_ptr<const SleepClockItemsSource> source)
{
    ClockGraphBuild build;
    // The points and spans are kept apart as they come, for the curves and the clusters.
    std::vector<clock_graph::ClockGraphPoint> points;
    std::vector<clock_graph::ClockGraphRange> spans;
    try {
        std::vector<std::vector<ClockGraphItem>> perNight;
        std::size_t itemCount = 0;
        // Without a source the result is simply empty, with neither a failure nor conversion
        // errors.
        if (source) {
            perNight.reserve(rows.size());
            for (const metric_query::Row &row : rows) {
                // The inner try limits an error to its row. A throwing conversion adds nothing to
                // perNight, so with 30 rows of which one fails, 29 nights remain and one error
                // text is recorded.
                try {
                    perNight.push_back(source->clockItemsOfNight(row, mode));
                    itemCount += perNight.back().size();
                } catch (...) {
                    build.conversionErrors << runtime::errorMessage();
                }
            }
        }
        // Grown once: a year of nights is tens of thousands of items.
        build.items.reserve(itemCount + 64);
        for (std::vector<ClockGraphItem> &night : perNight) {
            for (ClockGraphItem &item : night) {
                // The copy has to be taken before the item is moved into build.items below;
                // afterwards the item would be in a moved-from state.
                if (const auto *point = std::get_if<clock_graph::ClockGraphPoint>(&item))
                    points.push_back(*point);
                else if (const auto *span = std::get_if<clock_graph::ClockGraphRange>(&item))
                    spans.push_back(*span);
                build.items.push_back(std::move(item));
            }
        }
        // Span curves go in before point curves, and an empty list skips its calculation
        // altogether.
        if (!spans.empty())
            for (auto &curve : clock_graph::kde::calculateFromRanges(spans, format))
                build.items.emplace_back(std::move(curve));
        if (!points.empty())
            for (auto &curve : clock_graph::kde::calculateFromPoints(points, format))
                build.items.emplace_back(std::move(curve));
        build.legend = clockGraphLegend(build.items);
    } catch (...) {
        // Items gathered before the error are dropped, so a failed build never carries a partial
        // graph. The conversion errors stay for the log.
        build.items.clear();
        build.legend.clear();
        build.failure = runtime::errorMessage();
        return build;
    }
    try {
        // The clusters are computed in full before the first one is appended, so an error in the
        // calculation leaves the items as they were.
        for (auto &cluster : clockGraphClusters(points, spans))
            build.items.emplace_back(std::move(cluster));
    } catch (...) {
        build.clusteringFailure = runtime::errorMessage();
    }
    return build;
}

} // namespace tavrolo::query_widgets
