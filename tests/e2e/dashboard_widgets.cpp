/*
 * Builds dashboard definitions as ordered JSON, from the inside out. A query and a presentation,
 * either a chart or a table, are made separately; visualizationWidget then joins them with a place
 * on the grid and a time range, and oneTableDashboard files one such widget under a dashboard
 * name. The functions keep no state and share only the constant time range. A chart names its
 * series by key, so oneMetricQuery and seriesChart need the same key to belong together.
 */
#include "tests/e2e/dashboard_widgets.h"

namespace tavrolo::e2e {

namespace {
// The range is given by its type and moves with the current day, so both fixed ends stay null.
const nlohmann::ordered_json pastFourWeeks{
    {"start", nullptr}, {"end", nullptr}, {"type", "pastRolling28Days"}};
} // namespace

nlohmann::ordered_json metricsQuery(const char *dataset, nlohmann::ordered_json metrics)
{
    nlohmann::ordered_json query{{"type", "metricsQuery"}};
    // A null dataset leaves the key out altogether; it is not written as a JSON null.
    if (dataset)
        query["dataset"] = dataset;
    query["metrics"] = std::move(metrics);
    query["filters"] = nlohmann::ordered_json::array();
    return query;
}

nlohmann::ordered_json
oneMetricQuery(const char *key, const char *metric, const char *name, const char *calculation)
{
    // The outermost braces make an array with a single metric object in it, the list form that
    // metricsQuery stores under "metrics".
    return metricsQuery(nullptr,
                        {{{"key", key},
                          {"metric", metric},
                          {"name", name},
                          {"calculationType", calculation},
                          {"filters", nlohmann::ordered_json::array()}}});
}

nlohmann::ordered_json seriesChart(const char *key, const char *graphType, const char *xAxisType)
{
    return {
        {"view", "chart"},
        {"xAxisType", xAxisType},
        {"series", {{{"key", key}, {"graphType", graphType}, {"position", 0}, {"limits", {}}}}}};
}

nlohmann::ordered_json
tableOf(const std::vector<std::string> &columns, int maxItems, const char *orderBy, bool showTags)
{
    return {{"view", "table"},
            {"columns", columns},
            {"maxItems", maxItems},
            {"orderBy", orderBy},
            {"orderType", "descending"},
            {"showTags", showTags}};
}

nlohmann::ordered_json visualizationWidget(const char *id,
                                           const char *title,
                                           GridPlace place,
                                           nlohmann::ordered_json data,
                                           nlohmann::ordered_json presentation)
{
    // The same range is written into the query and, below, on the widget itself, replacing any
    // range the query brought along. The query was passed by value, so the caller's copy is
    // untouched.
    data["timeRange"] = pastFourWeeks;
    return {{"version", 2},
            {"id", id},
            {"title", title},
            {"kind", "visualization"},
            {"layout",
             {{"x", place.x},
              {"y", place.y},
              {"z", 0},
              {"width", place.width},
              {"height", place.height},
              {"hideHeader", false}}},
            {"data", std::move(data)},
            {"presentation", std::move(presentation)},
            {"timeRange", pastFourWeeks},
            {"filters", nlohmann::ordered_json::array()}};
}

nlohmann::ordered_json oneTableDashboard(const char *name, const OneTable &table)
{
    // Only the height is set; the position and width keep the defaults of GridPlace. The
    // dashboard's name doubles as the widget's title.
    const nlohmann::ordered_json widget =
        visualizationWidget(table.id,
                            name,
                            {.height = table.height},
                            metricsQuery(table.dataset),
                            tableOf(table.columns, table.maxItems, table.orderBy));
    // The braces around the widget make a list of one, so the name maps to an array of widgets and
    // not to the widget itself.
    return {{name, {widget}}};
}

} // namespace tavrolo::e2e
