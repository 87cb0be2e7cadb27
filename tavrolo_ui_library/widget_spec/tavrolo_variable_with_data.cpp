/*
 * Turns one chart series into JSON, a short summary, an equality result and a hash. Equality and
 * hash both pass rows to the shared JSON helpers and have to stay in step: a difference that
 * operator== ignores must not reach qHash, or equal values would hash differently.
 */
#include "tavrolo_ui_library/widget_spec/tavrolo_variable_with_data.h"

#include "tavrolo_ui_library/widget_spec/internal/json_values.h"

#include <QHashFunctions>

#include <algorithm>

namespace tavrolo::widget_spec {

namespace {

// The four-iterator form of std::equal also compares lengths, so a list that is merely the
// beginning of the other is unequal.
bool sameRows(const std::vector<Json> &a, const std::vector<Json> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), internal::jsonEquals);
}

std::size_t rowsHash(std::size_t seed, const std::vector<Json> &rows)
{
    for (const Json &row : rows)
        seed = internal::hashCombine(seed, internal::jsonHash(row));
    // The count closes the list, so moving a row from data to seriesData changes what is mixed in:
    // sizes 1 and 0 become 0 and 1.
    return internal::hashCombine(seed, rows.size());
}

} // namespace

Json TavroloVariableWithData::toMap() const
{
    Json map = Json::object();
    map["variable"] = variable.toMap();
    map["data"] = Json(data);
    map["seriesData"] = Json(seriesData);
    // Absent statistics are written as null, so the key is there either way.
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
    return QStringLiteral("TavroloVariableWithData(variable: %1, data: %2 rows, seriesData: %3 "
                          "rows, dataPointCount: %4)")
        .arg(variable.key.isEmpty() ? variable.metric : variable.key)
        .arg(data.size())
        .arg(seriesData.size())
        .arg(dataPointCount);
}

bool TavroloVariableWithData::operator==(const TavroloVariableWithData &other) const
{
    return variable == other.variable && sameRows(data, other.data)
           && sameRows(seriesData, other.seriesData) && statistics == other.statistics
           && childMetricStatistics == other.childMetricStatistics
           && dataPointCount == other.dataPointCount;
}

std::size_t qHash(const TavroloVariableWithData &value, std::size_t seed)
{
    using internal::hashCombine;
    seed = hashCombine(seed, qHash(value.variable));
    seed = rowsHash(seed, value.data);
    seed = rowsHash(seed, value.seriesData);
    seed = hashCombine(seed, value.statistics ? qHash(*value.statistics) : 0x57a7);
    if (value.childMetricStatistics) {
        // std::map iterates in key order, so equal maps mix in the same sequence. An absent map
        // and an empty one both add nothing and hash alike, though operator== tells them apart; a
        // hash may collide that way.
        for (const auto &[key, statistics] : *value.childMetricStatistics)
            seed = hashCombine(seed, hashCombine(qHash(key), qHash(statistics)));
    }
    return hashCombine(seed, std::size_t(value.dataPointCount));
}

} // namespace tavrolo::widget_spec
