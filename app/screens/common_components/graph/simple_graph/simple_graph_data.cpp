/*
 * Gives the graph value types hashes that follow their equality, so they can key Qt hash
 * containers, and writes the single-value result as JSON and as text.
 */
#include "screens/common_components/graph/simple_graph/simple_graph_data.h"

#include "core/metric_query/metric_value.h"

#include <QHash>

#include <nlohmann/json.hpp>

namespace tavrolo::graph {

namespace {

std::size_t hashOf(const SimpleGraphX &x)
{
    struct Hasher
    {
        // An empty x hashes to 0, so it leaves the xor in the point's hash unchanged.
        std::size_t operator()(std::monostate) const { return 0; }

        std::size_t operator()(const common::DateTime &date) const
        {
            return ::qHash(date.microsecondsSinceEpoch());
        }

        std::size_t operator()(const QString &text) const { return ::qHash(text); }

        std::size_t operator()(std::int64_t value) const { return ::qHash(value); }

        std::size_t operator()(double value) const { return ::qHash(value); }
    };

    return std::visit(Hasher{}, x);
}

} // namespace

std::size_t qHash(const SimpleGraphDataPoint &point, std::size_t seed)
{
    return seed ^ hashOf(point.x) ^ (point.y ? ::qHash(*point.y) : 0U);
}

std::size_t qHash(const SimpleGraphData &data, std::size_t seed)
{
    // Hashes the address of the points list, as equality compares it: two lists with equal points
    // are still separate keys.
    return seed ^ std::hash<const void *>{}(data.points.get()) ^ ::qHash(data.xField)
           ^ ::qHash(data.yField);
}

nlohmann::ordered_json TextQueryVariableResult::toMap() const
{
    // Each inner list starts with a string, so the JSON library builds an object; ordered_json
    // keeps resultValue first.
    return {{"resultValue", resultValue}, {"itemCountForResult", itemCountForResult}};
}

QString TextQueryVariableResult::toJson() const
{
    // A value of 2.5 over 3 rows gives {"resultValue":2.5,"itemCountForResult":3}; NaN or infinity
    // is written as null.
    return QString::fromStdString(toMap().dump());
}

QString TextQueryVariableResult::toString() const
{
    return QStringLiteral("TextQueryVariableResult(resultValue: ")
           + metric_query::realTextForm(resultValue) + QStringLiteral(", itemCountForResult: ")
           + QString::number(itemCountForResult) + u')';
}

std::size_t qHash(const TextQueryVariableResult &result, std::size_t seed)
{
    return seed ^ ::qHash(result.resultValue) ^ ::qHash(result.itemCountForResult);
}

} // namespace tavrolo::graph
