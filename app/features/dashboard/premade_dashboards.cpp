/*
 * Builds the premade running, cycling and sleep dashboards from fixed tables. getPremadeDashboards
 * walks the templates, and buildWidget turns each table row into a version 2 widget map and reads
 * it with TavroloWidgetSpecV2::fromMap. The integrations decide the filter values and which
 * metrics are kept or swapped, and the localizations supply the titles and some metric names. The
 * tables hold pointers to localization methods and not texts, so one table serves every language.
 * Ids and metric keys are generated on each call, so two calls give the same widgets under
 * different ids.
 */
#include "features/dashboard/premade_dashboards.h"

#include "common/json_array_of.h"
#include "common/uuid.h"

#include <nlohmann/json.hpp>

#include <array>
#include <stdexcept>

namespace tavrolo::dashboard {

namespace {

using Json = nlohmann::ordered_json;
using Text = QString (l10n::AppLocalizations::*)() const;

// Which filters a row gets; filtersJson turns the value into JSON. The three sport values also
// bring a filter on the training integration.
enum class Filters {
    RunningSport,
    // Matches the same two sports as CyclingSport; only the order of the values in the JSON
    // differs, "bike" before "cycling".
    CyclingMapSport,
    CyclingSport,
    /// Only the source filter, on the recovery integration.
    Recovery,
    // No filter at all, not even one on an integration.
    None,
};

// One metric of a metrics query. Rows are written positionally and may stop early, as the later
// members default to null; to reach polarVariable, the two before it must be given as nullptr.
struct PremadeMetric
{
    // The strings are kept as bare pointers, so they must be literals or otherwise outlive the
    // tables.
    const char *variable;
    const char *calculation;
    /// The metric variable when no name is given.
    Text name = nullptr;
    /// Left out unless the training integration is this one.
    const char *onlyWith = nullptr;
    /// The variable when the training integration is "polar".
    const char *polarVariable = nullptr;
};

// One widget of a template, filled in by position. Several neighbours are plain const char
// pointers, so two swapped values would compile and only show in the built widget. With
// entitySource set, dataset, metrics and series are not read.
struct PremadeWidget
{
    // A pointer to a localization method, called only when the widget is built.
    Text title;
    // For example, {4, 0, 4, 3} starts at column 4 in the top row and is four wide and three high.
    std::array<int, 4> cells; // x, y, width, height
    Filters filters;
    /// The entity-selection source, or null for a metrics query.
    const char *entitySource;
    // Null leaves the "dataset" key out of the query.
    const char *dataset;
    // Used for the widget itself and, unless queryTimeRange is set, for its data as well.
    const char *timeRange;
    /// The data source's time range when it differs from the widget's.
    const char *queryTimeRange;
    // May be empty; the query then carries an empty "metrics" array.
    std::vector<PremadeMetric> metrics;
    /// The presentation without its series.
    const char *presentation;
    /// One series per metric, in metric order; dropped with its metric.
    std::vector<const char *> series;
};

using L = l10n::AppLocalizations;

// The line breaks inside the raw string fall between JSON tokens, where the parser ignores them.
constexpr const char *sessionMap = R"({"view":"sessionMap","coloringMode":"sportType",
    "useDBScan":true,"dbscanEpsilonInMeters":100,"dbscanMinPoints":2,
    "useRouteSimilarity":true,"routeStrokeWidth":3})";
// Has no "series" key; buildWidget adds it because the view is "chart".
constexpr const char *weeklyZoneBars = R"({"view":"chart","xAxisType":"week","showLegend":true})";
// The five zone series share the graph type "stackedBar" and differ only in colour. Colours are
// texts because JSON has no hexadecimal numbers.
constexpr const char *zone1 = R"({"graphType":"stackedBar","color":"0xFFACD994"})";
constexpr const char *zone2 = R"({"graphType":"stackedBar","color":"0xFF7CBD65"})";
constexpr const char *zone3 = R"({"graphType":"stackedBar","color":"0xFFFFD23F"})";
constexpr const char *zone4 = R"({"graphType":"stackedBar","color":"0xFFF3A738"})";
constexpr const char *zone5 = R"({"graphType":"stackedBar","color":"0xFFFF6B35"})";
// A second set of five colours, used for the pace and power widgets, while the heart rate widgets
// use the zone set.
constexpr const char *band1 = R"({"graphType":"stackedBar","color":"0xFF98C1D9"})";
constexpr const char *band2 = R"({"graphType":"stackedBar","color":"0xFF3D5A80"})";
constexpr const char *band3 = R"({"graphType":"stackedBar","color":"0xFF293241"})";
constexpr const char *band4 = R"({"graphType":"stackedBar","color":"0xFFEE6C4D"})";
constexpr const char *band5 = R"({"graphType":"stackedBar","color":"0xFFE0FBFC"})";
// The index is the zone number less one, the same order in which zoneSums lists its metrics.
// Reordering either side alone would give zones the wrong colours.
constexpr std::array<const char *, 5> zoneColours = {zone1, zone2, zone3, zone4, zone5};
constexpr std::array<const char *, 5> bandColours = {band1, band2, band3, band4, band5};

// The five zone metrics of one kind, each summed. "hr" and "pace" select their lists, and any
// other prefix falls through to power, so a misspelt one is not noticed.
std::vector<PremadeMetric> zoneSums(const char *prefix)
{
    static const std::array<const char *, 5> hr = {"training.hr_zone_1",
                                                   "training.hr_zone_2",
                                                   "training.hr_zone_3",
                                                   "training.hr_zone_4",
                                                   "training.hr_zone_5"};
    static const std::array<const char *, 5> pace = {"training.pace_zone_1",
                                                     "training.pace_zone_2",
                                                     "training.pace_zone_3",
                                                     "training.pace_zone_4",
                                                     "training.pace_zone_5"};
    static const std::array<const char *, 5> power = {"training.power_zone_1",
                                                      "training.power_zone_2",
                                                      "training.power_zone_3",
                                                      "training.power_zone_4",
                                                      "training.power_zone_5"};
    // Wrapped in QByteArray to compare the characters; == between two const char pointers would
    // compare addresses.
    const auto &names = QByteArray(prefix) == "hr"     ? hr
                        : QByteArray(prefix) == "pace" ? pace
                                                       : power;
    std::vector<PremadeMetric> metrics;
    for (const char *name : names) {
        // The remaining members stay null, so these metrics are named after their variable and are
        // kept for every integration.
        metrics.push_back({name, "sum"});
    }
    return metrics;
}

/// A year of weekly zone totals as stacked bars, in the bottom row.
PremadeWidget zoneYearWidget(Text title,
                             int x,
                             Filters filters,
                             const char *zones,
                             const std::array<const char *, 5> &series)
{
    // Metric and colour meet by index: with "pace" and bandColours, "training.pace_zone_3" gets
    // band3. The last braces pick the vector's iterator-pair constructor, as the iterators do not
    // convert to const char pointers, so all five strings are copied.
    return {title,
            {x, 7, 4, 4},
            filters,
            nullptr,
            nullptr,
            "currentCalendarYear",
            nullptr,
            zoneSums(zones),
            weeklyZoneBars,
            {series.begin(), series.end()}};
}

/// The map of the past four weeks' sessions, in the top left corner.
PremadeWidget recentSessionsMap(Text title, Filters filters)
{
    // An entity selection, so the empty metrics and series are never looked at.
    return {title,
            {0, 0, 4, 4},
            filters,
            "trainingSessions",
            nullptr,
            "pastRolling28Days",
            nullptr,
            {},
            sessionMap,
            {}};
}

/// The training distance summed over the time range: a goal or a stat card, without series.
PremadeWidget distanceSumWidget(Text title,
                                std::array<int, 4> cells,
                                Filters filters,
                                const char *timeRange,
                                const char *presentation)
{
    // The outer braces around the metric make the vector and the inner ones its single element.
    return {title,
            cells,
            filters,
            nullptr,
            nullptr,
            timeRange,
            nullptr,
            {{"training.distance", "sum"}},
            presentation,
            {}};
}

// The table is built on the first call and shared by later ones. It holds nothing that depends on
// the language or the integrations; those come in when a row is built.
const std::vector<PremadeWidget> &runningTemplate()
{
    // In the distance and load row, the two nullptr values skip name and onlyWith, so the last
    // text is the polarVariable. With "polar" the second metric reads training.polar_cardio_load,
    // with any other integration training.exercise_load. The rows appear in the finished template
    // in this order.
    static const std::vector<PremadeWidget> widgets = {
        recentSessionsMap(&L::premadeWidgetRecentRunsMap, Filters::RunningSport),
        {&L::premadeWidgetRecentRuns,
         {0, 4, 4, 3},
         Filters::RunningSport,
         nullptr,
         "training",
         "currentCalendarYear",
         nullptr,
         {},
         R"({"view":"table","columns":["training.distance","training.duration","training.pace",
             "training.hr_average","training.hr_max"],"maxItems":5,"orderBy":"startTime",
             "orderType":"descending","showTags":true})",
         {}},
        {&L::premadeWidgetWeeklyRunningDistanceAndLoad,
         {4, 0, 4, 3},
         Filters::RunningSport,
         nullptr,
         nullptr,
         "currentCalendarYear",
         nullptr,
         {{"training.distance", "sum"},
          {"training.exercise_load", "sum", nullptr, nullptr, "training.polar_cardio_load"}},
         R"({"view":"chart","xAxisType":"date","showLegend":false})",
         {R"({"graphType":"bar","color":"0xFF98C1D9","showLabel":true})",
          R"({"graphType":"line","color":"0xFF3D5A80","yAxisSide":"right"})"}},
        {&L::premadeWidgetRunningEfficiencyTrend,
         {8, 0, 4, 3},
         Filters::RunningSport,
         nullptr,
         nullptr,
         "currentCalendarYear",
         nullptr,
         {{"training.tavrolo_hr_pace_factor", "average"}},
         R"({"view":"chart","xAxisType":"week","showLegend":false})",
         {R"({"graphType":"line","color":"0xFF2A9D8F","showLabel":true})"}},
        {&L::premadeWidgetWeeklyRecovery,
         {4, 3, 4, 3},
         Filters::Recovery,
         nullptr,
         nullptr,
         "currentCalendarYear",
         nullptr,
         {{"sleep.hr_average", "sum"},
          {"sleep.hr_min", "sum"},
          {"sleep.hrv_average", "sum"},
          {"sleep.hrv_min", "sum"}},
         R"({"view":"chart","xAxisType":"date","showLegend":false})",
         {R"({"graphType":"line","color":"0xFFEF5350","showLabel":true,"showAverage":true})",
          R"({"graphType":"line","color":"0xFFE53935"})",
          R"({"graphType":"line","color":"0xFFF44336","showLabel":true,"showAverage":true})",
          R"({"graphType":"line","color":"0xFFE53935"})"}},
        distanceSumWidget(
            &L::premadeWidgetWeeklyRunningGoal,
            {4, 3, 4, 2},
            Filters::RunningSport,
            "currentCalendarWeek",
            R"({"view":"progressBar","target":10000,"calculationType":"sum","circular":false})"),
        zoneYearWidget(
            &L::premadeWidgetRunningHrZonesYear, 0, Filters::RunningSport, "hr", zoneColours),
        zoneYearWidget(&L::premadeWidgetRunningPaceDistribution,
                       4,
                       Filters::RunningSport,
                       "pace",
                       bandColours),
    };
    return widgets;
}

// Differs from the running table in how the load metric is handled: it is bound to "garmin". With
// another training integration the metric goes together with its line series, and the chart keeps
// just the distance bars.
const std::vector<PremadeWidget> &cyclingTemplate()
{
    // Points to a literal, which outlives this call, so the static row may keep the pointer.
    constexpr const char *goal =
        R"({"view":"progressBar","target":100000,"calculationType":"sum","circular":false})";
    // The distance and load row has two time ranges: the widget shows "pastRolling28Days", while
    // its query asks for "currentCalendarYear".
    static const std::vector<PremadeWidget> widgets = {
        recentSessionsMap(&L::premadeWidgetRecentRidesMap, Filters::CyclingMapSport),
        {&L::premadeWidgetRecentRides,
         {0, 4, 4, 3},
         Filters::CyclingSport,
         nullptr,
         "training",
         "pastRolling28Days",
         nullptr,
         {},
         R"({"view":"table","columns":["training.distance","training.duration",
             "training.speed_avg","training.hr_average","training.hr_max"],"maxItems":5,
             "orderBy":"startTime","orderType":"descending","showTags":true})",
         {}},
        {&L::premadeWidgetWeeklyCyclingDistanceWithExerciseLoad,
         {4, 0, 4, 3},
         Filters::CyclingSport,
         nullptr,
         nullptr,
         "pastRolling28Days",
         "currentCalendarYear",
         {{"training.distance", "sum", &L::premadeMetricNameDistance},
          {"training.exercise_load", "sum", &L::premadeMetricNameLoad, "garmin"}},
         R"({"view":"chart","xAxisType":"week","xAxis":"startTime","stackedColumn":"none",
             "showLegend":false})",
         {R"({"graphType":"bar","color":"0xFF98C1D9"})",
          R"({"graphType":"smoothLine","color":"0xFFFFAB40","yAxisSide":"right"})"}},
        {&L::premadeWidgetCyclingEfficiencyTrend,
         {8, 0, 4, 3},
         Filters::CyclingSport,
         nullptr,
         nullptr,
         "currentCalendarYear",
         nullptr,
         {{"training.tavrolo_hr_power_factor", "average", &L::premadeMetricNameHrPowerFactor}},
         R"({"view":"chart","xAxisType":"week","showLegend":false})",
         {R"({"graphType":"line","color":"0xFF457B9D","showLabel":true})"}},
        // One weekly goal: a second over the month, at the same place and under the same
        // title, would read as the same widget twice.
        distanceSumWidget(&L::premadeWidgetTotalCyclingDistanceThisMonth,
                          {4, 5, 2, 2},
                          Filters::CyclingSport,
                          "currentCalendarMonth",
                          R"({"view":"statCard","calculationType":"sum","timeType":"monthly"})"),
        distanceSumWidget(&L::premadeWidgetTotalCyclingDistanceThisYear,
                          {6, 5, 2, 2},
                          Filters::CyclingSport,
                          "currentCalendarYear",
                          R"({"view":"statCard","calculationType":"sum","timeType":"daily"})"),
        distanceSumWidget(&L::premadeWidgetWeeklyCyclingGoal,
                          {4, 3, 4, 2},
                          Filters::CyclingSport,
                          "currentCalendarWeek",
                          goal),
        zoneYearWidget(
            &L::premadeWidgetCyclingHrZonesYear, 0, Filters::CyclingSport, "hr", zoneColours),
        zoneYearWidget(&L::premadeWidgetCyclingPowerDistribution,
                       4,
                       Filters::CyclingSport,
                       "power",
                       bandColours),
    };
    return widgets;
}

// These rows use only the recovery filter or none and bind no metric to an integration, so the
// training integration has no effect on this template.
const std::vector<PremadeWidget> &sleepTemplate()
{
    // The duration chart lists a metric but no series. The query still gets the metric, and the
    // presentation gets an empty "series" array.
    static const std::vector<PremadeWidget> widgets = {
        {&L::premadeWidgetSleepDuration,
         {0, 0, 4, 3},
         Filters::Recovery,
         nullptr,
         nullptr,
         "pastRolling28Days",
         nullptr,
         {{"sleep.duration", "sum"}},
         R"({"view":"chart","xAxisType":"date","xAxis":"date","stackedColumn":"duration",
             "coordinatesType":"box","startYAxisFromZero":true,"showLegend":true,
             "legendStyle":"classic","showYLabels":true,"showXLabels":true})",
         {}},
        {&L::premadeWidgetRecentSleep,
         {0, 3, 4, 4},
         Filters::Recovery,
         nullptr,
         "sleep",
         "pastRolling28Days",
         nullptr,
         {},
         R"({"view":"table","columns":[],"maxItems":7,"orderBy":"date",
             "orderType":"descending","showTags":true})",
         {}},
        {&L::premadeWidgetSleepQualityCalendar,
         {4, 0, 4, 4},
         Filters::None,
         nullptr,
         nullptr,
         "pastRolling28Days",
         nullptr,
         {{"", "sum"}},
         R"({"view":"progressCalendar","target":0,"calculationType":"sum","startOnMonday":false,
             "showWeekDayLabels":true,"showTargetInfo":true,"showYearToggle":false,
             "calendarType":"monthly","evaluationMode":"gradient","treatEmptyAsFailed":false})",
         {}},
        {&L::premadeWidgetAverageSleepScore,
         {4, 4, 4, 3},
         Filters::Recovery,
         nullptr,
         nullptr,
         "pastRolling28Days",
         nullptr,
         {{"sleep.score", "average"}},
         R"({"view":"statCard","calculationType":"average","timeType":"daily"})",
         {}},
    };
    return widgets;
}

// The two names picked by the caller. They are compared as exact, case-sensitive texts: "Polar"
// would not select the polar variable.
struct Integrations
{
    // Goes into the filters of the sport widgets and decides on onlyWith and polarVariable.
    QString training;
    // Used solely as the value of the recovery filter.
    QString recovery;
};

// One "equals" filter with an id of its own. "values" is an array even for a single value, so
// "integration" with "garmin" gives ["garmin"].
Json filterJson(const char *field, const std::vector<QString> &values)
{
    return Json{{"dataField", field},
                {"comparison", "="},
                {"values", common::jsonArrayOf<Json>(values, &QString::toStdString)},
                {"id", common::generateUuidV4().toStdString()}};
}

/// A fresh list on every call, so the widget's and its data's filters share no id.
Json filtersJson(Filters filters, const Integrations &integrations)
{
    // Made an array explicitly, because a default value is null and Filters::None would then
    // return null where a list is expected.
    Json list = Json::array();
    // Puts both names of a sport into one filter, so they are alternatives in "values" and not two
    // conditions.
    const auto sport = [&list](const char *first, const char *second) {
        list.push_back(
            filterJson("training.type", {QString::fromLatin1(first), QString::fromLatin1(second)}));
    };
    // The sport cases break and go on to the training filter below, while Recovery and None return
    // at once. RunningSport with "garmin" thus gives two filters: training.type with ["run",
    // "running"], then integration with ["garmin"].
    switch (filters) {
    case Filters::RunningSport:
        sport("run", "running");
        break;
    case Filters::CyclingMapSport:
        sport("bike", "cycling");
        break;
    case Filters::CyclingSport:
        sport("cycling", "bike");
        break;
    case Filters::Recovery:
        list.push_back(filterJson("integration", {integrations.recovery}));
        return list;
    case Filters::None:
        return list;
    }
    list.push_back(filterJson("integration", {integrations.training}));
    return list;
}

// The range is given by its type alone, so start and end are written as explicit nulls.
Json timeRangeJson(const char *quickSelection)
{
    return Json{{"start", nullptr}, {"end", nullptr}, {"type", quickSelection}};
}

/// The data source and the chart series, which name their metrics by the same fresh keys.
std::pair<Json, Json>
dataAndSeries(const PremadeWidget &row, const Integrations &integrations, const L &localizations)
{
    // The query's own range wins over the widget's; most rows leave it null and share one range.
    Json range = timeRangeJson(row.queryTimeRange ? row.queryTimeRange : row.timeRange);
    // Sessions are selected as a whole here, so there are no metrics and the series array is
    // empty.
    if (row.entitySource != nullptr) {
        return {Json{{"type", "entitySelection"},
                     {"source", row.entitySource},
                     {"filters", filtersJson(row.filters, integrations)},
                     {"timeRange", std::move(range)}},
                Json::array()};
    }
    Json metrics = Json::array();
    Json series = Json::array();
    for (std::size_t i = 0; i < row.metrics.size(); ++i) {
        const PremadeMetric &metric = row.metrics[i];
        // Skips the metric and its series together. The index still advances, so the later metrics
        // keep their own series.
        if (metric.onlyWith != nullptr && integrations.training != QLatin1String(metric.onlyWith)) {
            continue;
        }
        // Settled before the name is chosen, so an unnamed metric that was swapped is also called
        // by the polar variable.
        const char *variable =
            metric.polarVariable != nullptr && integrations.training == QLatin1String("polar")
                ? metric.polarVariable
                : metric.variable;
        // The link between the two results: the metric and its series carry this same key.
        // Generating it twice would leave the series pointing at no metric.
        const std::string key = common::generateUuidV4().toStdString();
        const std::string name = metric.name != nullptr
                                     ? (localizations.*metric.name)().toStdString()
                                     : std::string(variable);
        metrics.push_back(Json{{"key", key},
                               {"metric", variable},
                               {"name", name},
                               {"calculationType", metric.calculation},
                               {"filters", Json::array()}});
        // A row may list fewer series than metrics; the metric is then queried without a series.
        if (i < row.series.size()) {
            // Parsed anew on each pass, so the key and position are added to a private copy and
            // the table stays as it is.
            Json entry = Json::parse(row.series[i]);
            entry["key"] = key;
            // Counts the series kept so far and not the table index, so positions have no gaps: if
            // the first metric were dropped, the second one's series would get position 0.
            entry["position"] = series.size();
            series.push_back(std::move(entry));
        }
    }
    // The outer braces make an object with one key and value pair. The map keeps insertion order,
    // so "type" comes first and "dataset", when present, second.
    Json data{{"type", "metricsQuery"}};
    if (row.dataset != nullptr) {
        data["dataset"] = row.dataset;
    }
    data["metrics"] = std::move(metrics);
    data["filters"] = filtersJson(row.filters, integrations);
    data["timeRange"] = std::move(range);
    return {std::move(data), std::move(series)};
}

// Assembles the complete widget map and has the regular reader check it, so a premade widget has
// passed the same rules as any other map read by fromMap.
widget_spec::TavroloWidgetSpecV2
buildWidget(const PremadeWidget &row, const Integrations &integrations, const L &localizations)
{
    auto [data, series] = dataAndSeries(row, integrations, localizations);
    Json presentation = Json::parse(row.presentation);
    // Other views get no "series" key and the series are dropped. The lookup with [] would insert
    // a null for a missing key, so each presentation in the tables names its "view".
    if (presentation["view"] == "chart") {
        presentation["series"] = std::move(series);
    }
    // Unpacked in the order of the cells comment: x, y, width, height.
    const auto &[x, y, width, height] = row.cells;
    // The time range here is the widget's, which can differ from the one inside "data". The
    // filters are the same as the query's in content, but are built a second time.
    const Json map{
        {"version", 2},
        {"id", common::generateUuidV4().toStdString()},
        {"title", (localizations.*row.title)().toStdString()},
        {"kind", "visualization"},
        {"layout",
         {{"x", x},
          {"y", y},
          {"z", 0},
          {"width", width},
          {"height", height},
          {"hideHeader", false}}},
        {"data", std::move(data)},
        {"presentation", std::move(presentation)},
        {"timeRange", timeRangeJson(row.timeRange)},
        {"filters", filtersJson(row.filters, integrations)},
    };
    // One row that cannot be read ends the whole call of getPremadeDashboards with an exception;
    // no shorter list is returned.
    auto widget = widget_spec::TavroloWidgetSpecV2::fromMap(map);
    if (!widget) {
        // The tables above are fixed: a failure here is a fault of this file.
        throw std::logic_error("premade widget: " + widget.error().toString().toStdString());
    }
    return std::move(*widget);
}

// Ties a template's id to its table and its name. The table is reached through a function, so it
// is built when first asked for and not at program start.
struct TemplateRow
{
    const char *id;
    const std::vector<PremadeWidget> &(*widgets)();
    Text displayName;
};

// The order here is the order of the result. The ids are also what premadeTemplateDisplayName
// looks up, so a changed id no longer finds its name.
const std::array<TemplateRow, 3> templates = {{
    {"premade_running", runningTemplate, &L::premadeRunningDashboard},
    {"premade_cycling", cyclingTemplate, &L::premadeCyclingDashboard},
    {"premade_sleep", sleepTemplate, &L::premadeSleepDashboard},
}};

} // namespace

// Builds every template on each call, in full and independent of earlier calls. A caller that
// needs stable widget ids must keep the result, as a second call generates new ones.
std::vector<PremadeTemplate> getPremadeDashboards(const l10n::AppLocalizations &localizations,
                                                  const QString &trainingIntegration,
                                                  const QString &recoveryIntegration)
{
    const Integrations integrations{trainingIntegration, recoveryIntegration};
    std::vector<PremadeTemplate> result;
    for (const TemplateRow &row : templates) {
        // Starts with the id and no widgets; the rows are then added in table order.
        PremadeTemplate premade{QString::fromLatin1(row.id), {}};
        for (const PremadeWidget &widget : row.widgets()) {
            premade.widgets.push_back(buildWidget(widget, integrations, localizations));
        }
        result.push_back(std::move(premade));
    }
    return result;
}

// An unknown id is returned unchanged, so the caller always has something to show: "premade_sleep"
// gives the localized name, while "other" gives "other".
QString premadeTemplateDisplayName(const QString &templateId,
                                   const l10n::AppLocalizations &localizations)
{
    for (const TemplateRow &row : templates) {
        if (templateId == QLatin1String(row.id)) {
            return (localizations.*row.displayName)();
        }
    }
    return templateId;
}

} // namespace tavrolo::dashboard
