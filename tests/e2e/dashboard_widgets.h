#pragma once

// The widgets of the dashboards the journeys import, in an export's form.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace tavrolo::e2e {

/// Where a widget stands on its dashboard's grid.
struct GridPlace
{
    int x = 0;
    int y = 0;
    int width = 8;
    int height = 5;
};

/// A metrics query: of the dataset when one is named, with the given metrics.
[[nodiscard]] nlohmann::ordered_json
metricsQuery(const char *dataset = nullptr,
             nlohmann::ordered_json metrics = nlohmann::ordered_json::array());

/// A query of the one metric under `key`, named `name`, with its calculation.
[[nodiscard]] nlohmann::ordered_json
oneMetricQuery(const char *key, const char *metric, const char *name, const char *calculation);

/// A chart of the one series under `key`, drawn as `graphType` ("bar", "line") along an x axis
/// of `xAxisType` ("day", "record").
[[nodiscard]] nlohmann::ordered_json
seriesChart(const char *key, const char *graphType, const char *xAxisType);

/// A table of the columns, the newest of `orderBy` first.
[[nodiscard]] nlohmann::ordered_json tableOf(const std::vector<std::string> &columns,
                                             int maxItems,
                                             const char *orderBy,
                                             bool showTags = false);

/// A visualization widget over the past four weeks, standing at `place`.
[[nodiscard]] nlohmann::ordered_json visualizationWidget(const char *id,
                                                         const char *title,
                                                         GridPlace place,
                                                         nlohmann::ordered_json data,
                                                         nlohmann::ordered_json presentation);

/// What a table of a dashboard of its own shows, newest of `orderBy` first.
struct OneTable
{
    const char *id;
    const char *dataset;
    std::vector<std::string> columns;
    int maxItems;
    const char *orderBy;
    int height;
};

/// A dashboard named `name` that holds only the table, titled as the dashboard (what the driver's
/// showImportedDashboardTable reads).
[[nodiscard]] nlohmann::ordered_json oneTableDashboard(const char *name, const OneTable &table);

} // namespace tavrolo::e2e
