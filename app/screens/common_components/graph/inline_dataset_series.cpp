/*
 * Builds chart series from rows stored in a widget definition, without a query. The rows are first
 * filtered and given a normalized x value under a fixed key, then each configured series picks its
 * numbers from the kept rows. Both steps depend on the same axis type: the key written by
 * keepPlaceableRows has to be the rowKey that inlineXKeys names for it. A row can therefore drop
 * out for all series because of its x value, or for one series because of a value that is not a
 * number.
 */
#include "screens/common_components/graph/inline_dataset_series.h"

#include "core/widget_spec/tavrolo_variable_keys.h"
#include "ui_kit/chart_core/row_json.h"

#include <cmath>
#include <limits>
#include <string>

namespace tavrolo::graph {

namespace {

using widget_spec::Json;
using widget_spec::XAxisType;

std::optional<common::DateTime> inlineRowDate(const Json &x)
{
    if (!x.is_string())
        return std::nullopt;
    return common::DateTime::tryParse(QString::fromStdString(x.get<std::string>()));
}

std::optional<int> inlineRecordIndex(const Json &x)
{
    if (x.is_number_integer()) {
        // Unsigned values are tested on their own, because one above the signed 64-bit maximum
        // would turn negative if read as int64_t and could pass the range test.
        if (x.is_number_unsigned())
            return x.get<std::uint64_t>() <= std::numeric_limits<int>::max()
                       ? std::optional<int>(static_cast<int>(x.get<std::uint64_t>()))
                       : std::nullopt;
        const auto value = x.get<std::int64_t>();
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(value);
    }
    if (x.is_number_float()) {
        // Truncated before the range test, so 2147483647.9 still counts as 2147483647. The test
        // has to precede the cast, which is undefined for NaN, infinity and values outside int.
        const double value = std::trunc(x.get<double>());
        if (!std::isfinite(value) || value < std::numeric_limits<int>::min()
            || value > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(value);
    }
    if (x.is_string()) {
        bool ok = false;
        const int value = QString::fromStdString(x.get<std::string>()).trimmed().toInt(&ok);
        if (ok)
            return value;
    }
    return std::nullopt;
}

// The key a point's x value goes under, and the kept row's key it is read from.
struct InlineXKeys
{
    const char *pointKey;
    const char *rowKey;
};

// The time axes all read the row's "date" but store it under different point keys; an hour axis,
// for example, puts it under "time".
InlineXKeys inlineXKeys(XAxisType type)
{
    switch (type) {
    case XAxisType::IntraDay:
    case XAxisType::Minute:
    case XAxisType::Hour:
        return {"time", "date"};
    case XAxisType::Month:
        return {"month", "date"};
    case XAxisType::Week:
        return {"week", "date"};
    case XAxisType::Category:
        return {"category", "category"};
    case XAxisType::Record:
        return {"index", "index"};
    case XAxisType::Date:
        break;
    }
    return {"date", "date"};
}

// The two dates are filled on the Date axis only; the other time axes keep dated rows but leave
// both empty.
struct KeptRows
{
    std::vector<Json> rows;
    std::optional<common::DateTime> earliest;
    std::optional<common::DateTime> latest;
};

KeptRows keepPlaceableRows(XAxisType type, const widget_spec::InlineDatasetData &data)
{
    KeptRows kept;
    const std::string xField = data.xField.toStdString();
    for (const Json &row : data.rows) {
        // A row that is no object, or lacks the field, yields a null x, which each of the three
        // branches below drops.
        const Json x = row.is_object() && row.contains(xField) ? row.at(xField) : Json();
        Json copy = row.is_object() ? row : Json::object();
        if (type == XAxisType::Category) {
            if (x.is_null())
                continue;
            // Text is taken as it is and other values as their JSON text, so the number 5 becomes
            // "5". A "category" field the row already had is overwritten in the copy.
            copy["category"] = x.is_string() ? x.get<std::string>() : x.dump();
        } else if (type == XAxisType::Record) {
            const auto index = inlineRecordIndex(x);
            if (!index)
                continue;
            copy["index"] = *index;
        } else {
            const auto date = inlineRowDate(x);
            if (!date)
                continue;
            copy["date"] = date->toIso8601String().toStdString();
            if (type == XAxisType::Date) {
                if (!kept.earliest || *date < *kept.earliest)
                    kept.earliest = date;
                if (!kept.latest || *date > *kept.latest)
                    kept.latest = date;
            }
        }
        kept.rows.push_back(std::move(copy));
    }
    return kept;
}

// Gives none unless every needed value is a number; the text "12" does not count as one. A
// composite with children a and b gets no point from a row that holds only a, so its points are
// always complete.
std::optional<Json> inlinePoint(const widget_spec::TavroloVariable &series, const Json &row)
{
    Json point = Json::object();
    point["variable"] = series.metric.toStdString();
    if (series.isComposite()) {
        for (const widget_spec::TavroloVariable &child : series.children) {
            const std::string key =
                (child.key.isEmpty() ? widget_spec::tavroloVariableSeriesValueKey(child)
                                     : child.key)
                    .toStdString();
            const auto value = row.find(key);
            if (value == row.end() || !value->is_number())
                return std::nullopt;
            point[key] = *value;
        }
        return point;
    }
    const auto value = row.find(series.key.toStdString());
    if (value == row.end() || !value->is_number())
        return std::nullopt;
    // The row is read by the series' key, but the point stores the value under the series value
    // key and again under the metric name.
    point[widget_spec::tavroloVariableSeriesValueKey(series).toStdString()] = *value;
    point[series.metric.toStdString()] = *value;
    return point;
}

} // namespace

InlineDatasetLoadResult loadInlineDatasetSeries(const chart_core::GraphConfiguration &config,
                                                const widget_spec::InlineDatasetData &data)
{
    const KeptRows kept = keepPlaceableRows(config.xAxisType, data);
    const InlineXKeys xKeys = inlineXKeys(config.xAxisType);
    InlineDatasetLoadResult result;
    for (const widget_spec::TavroloVariable &series : config.metrics) {
        if (!series.isComposite() && series.metric.isEmpty())
            continue;
        std::vector<Json> points;
        for (const Json &row : kept.rows) {
            std::optional<Json> point = inlinePoint(series, row);
            if (!point)
                continue;
            (*point)[xKeys.pointKey] = row.at(xKeys.rowKey);
            points.push_back(std::move(*point));
        }
        // Series without points are left out, so the result can be shorter than config.metrics and
        // positions in the two lists need not match.
        if (points.empty())
            continue;
        chart_core::TavroloVariableWithData withData;
        withData.variable = series;
        // The count and the converted rows are taken before points is moved into seriesData.
        withData.dataPointCount = static_cast<int>(points.size());
        withData.data = chart_core::rowsFromJson(points);
        withData.seriesData = std::move(points);
        result.series.push_back(std::move(withData));
    }
    // Spans all kept rows, including those from which no series got a point; a single dated row
    // gives a range that starts and ends at the same moment.
    if (kept.earliest && kept.latest)
        result.dateRange = widget_spec::DateTimeRange{*kept.earliest, *kept.latest};
    return result;
}

} // namespace tavrolo::graph
