/*
 * Gives a chart series its JSON form, its short text, its equality and its hash. toJson is the
 * dump of toMap, while toString stays apart and prints only counts. operator== and qHash go over
 * the same six fields, so a field added to one belongs in the other too. The raw rows are hashed
 * through valueHash and rowHash, which call each other to follow nested lists and maps.
 */
#include "ui_kit/chart_core/tavrolo_variable_with_data.h"

#include "core/widget_spec/json_equality.h"
#include "ui_kit/chart_core/row_json.h"

#include <QHashFunctions>

#include <algorithm>

namespace tavrolo::chart_core {

using widget_spec::hashCombine;
using widget_spec::Json;

namespace {

// Copies that share their rows are equal without a look at them; otherwise the rows are compared
// in order, and different row counts make them unequal.
bool sameRows(const ProcessedRows &a, const ProcessedRows &b)
{
    return a.sharesRowsWith(b)
           || std::equal(a.begin(), a.end(), b.begin(), b.end(), widget_spec::jsonEquals);
}

std::size_t rowsHash(std::size_t seed, const std::vector<Json> &rows)
{
    // jsonHash is the partner of the jsonEquals used in sameRows; replacing one without the other
    // could give equal series different hashes.
    for (const Json &row : rows)
        seed = hashCombine(seed, widget_spec::jsonHash(row));
    return hashCombine(seed, rows.size());
}

// Declared ahead because a map value is hashed as a row, and a row hashes its values.
std::size_t rowHash(const metric_query::Row &row);

// Consistent with the values' own equality: the kind is part of the hash as it is of equality.
std::size_t valueHash(const metric_query::Value &value)
{
    using Kind = metric_query::Value::Kind;
    const auto kind = std::size_t(value.kind());
    switch (value.kind()) {
    case Kind::Null:
        return kind;
    case Kind::Bool:
        return hashCombine(kind, value.toBool() ? 1 : 0);
    case Kind::Int:
        return hashCombine(kind, ::qHash(value.toInt()));
    case Kind::Double:
        return hashCombine(kind, ::qHash(value.toDouble()));
    case Kind::Text:
        return hashCombine(kind, ::qHash(value.toText()));
    case Kind::DateTime:
        return hashCombine(kind, common::qHash(value.toDateTime()));
    case Kind::List: {
        // An empty list hashes to its kind alone; nested lists recurse once per level.
        std::size_t seed = kind;
        for (const metric_query::Value &element : value.toList())
            seed = hashCombine(seed, valueHash(element));
        return seed;
    }
    case Kind::Map:
        return hashCombine(kind, rowHash(value.toMap()));
    }
    return kind;
}

std::size_t rowHash(const metric_query::Row &row)
{
    std::size_t seed = std::size_t(row.size());
    // Entries are mixed in their stored order, each key combined before its value.
    for (const metric_query::RowEntry &entry : row)
        seed = hashCombine(hashCombine(seed, ::qHash(entry.key)), valueHash(entry.value));
    return seed;
}

// Visits every entry of every row, so the cost of hashing a series grows with its raw data.
std::size_t rawRowsHash(std::size_t seed, const metric_query::Rows &rows)
{
    for (const metric_query::Row &row : rows)
        seed = hashCombine(seed, rowHash(row));
    return hashCombine(seed, rows.size());
}

} // namespace

Json TavroloVariableWithData::toMap() const
{
    Json map = Json::object();
    map["variable"] = variable.toMap();
    map["data"] = Json(rowsToJson(data));
    map["seriesData"] = Json(seriesData.rows());
    // Unset statistics are written as null rather than left out, so the map has the same six keys
    // for every series. Unset child statistics give null too, while an empty set of them gives an
    // empty object.
    map["statistics"] = statistics ? statistics->toMap() : Json(nullptr);
    if (childMetricStatistics) {
        Json children = Json::object();
        for (const auto &[key, childStatistics] : *childMetricStatistics)
            children[key.toStdString()] = childStatistics.toMap();
        map["childMetricStatistics"] = std::move(children);
    } else {
        map["childMetricStatistics"] = nullptr;
    }
    map["dataPointCount"] = dataPointCount;
    return map;
}

QString TavroloVariableWithData::toJson() const
{
    return QString::fromStdString(toMap().dump());
}

QString TavroloVariableWithData::toString() const
{
    // The series goes by its key, or by its metric when the key is empty.
    return QStringLiteral("TavroloVariableWithData(variable: %1, data: %2 rows, seriesData: %3 "
                          "rows, dataPointCount: %4)")
        .arg(variable.key.isEmpty() ? variable.metric : variable.key)
        .arg(data.size())
        .arg(seriesData.size())
        .arg(dataPointCount);
}

bool TavroloVariableWithData::operator==(const TavroloVariableWithData &other) const
{
    return variable == other.variable && data == other.data
           && sameRows(seriesData, other.seriesData) && statistics == other.statistics
           && childMetricStatistics == other.childMetricStatistics
           && dataPointCount == other.dataPointCount;
}

std::size_t qHash(const TavroloVariableWithData &value, std::size_t seed)
{
    seed = hashCombine(seed, qHash(value.variable));
    seed = rawRowsHash(seed, value.data);
    seed = rowsHash(seed, value.seriesData);
    // Unset statistics mix in a fixed number in place of a hash.
    seed = hashCombine(seed, value.statistics ? qHash(*value.statistics) : 0x57a7);
    // Unset and empty child statistics both leave the seed as it is; the two hash alike, though
    // operator== tells them apart.
    if (value.childMetricStatistics) {
        // The map iterates in key order, so the result does not depend on the order of insertion.
        for (const auto &[key, statistics] : *value.childMetricStatistics)
            seed = hashCombine(seed, hashCombine(qHash(key), qHash(statistics)));
    }
    return hashCombine(seed, std::size_t(value.dataPointCount));
}

} // namespace tavrolo::chart_core
