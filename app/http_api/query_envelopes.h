#pragma once

#include "common/date_time.h"
#include "core/metric_query/metric_value.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace tavrolo::http_api {

struct ApiDateRange
{
    common::DateTime start;
    common::DateTime end;
};

struct ApiRollup
{
    QString type;
    QString timeframe;
};

struct ApiFilter
{
    QString field;
    QString op;
    nlohmann::ordered_json value;

    /// "field" and "operator" must be texts (else std::invalid_argument); "value" as sent,
    /// null when missing.
    static ApiFilter fromJson(const nlohmann::ordered_json &map);
};

/// A query as the client asked it, before validation.
struct QueryRequest
{
    QStringList metrics;
    ApiDateRange dateRange;
    std::optional<std::vector<ApiFilter>> filters;
    std::optional<ApiRollup> rollup;
    std::optional<std::int64_t> limit;
};

struct ApiQueryMetadata
{
    std::int64_t queryTime = 0;
    std::int64_t dataPoints = 0;
    QStringList integrations;
};

/// The JSON text of a query answer: "success", "data" (the rows, date-times as ISO 8601 text,
/// keys in the rows' order) and "metadata". Pure: safe to run on a worker thread.
[[nodiscard]] QByteArray queryResponseJsonText(const metric_query::Rows &rows,
                                               const ApiQueryMetadata &metadata);

} // namespace tavrolo::http_api
