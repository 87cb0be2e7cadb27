/*
 * Converts filter comparisons to and from their symbols, and builds filters and their JSON form.
 */
#include "core/metric_query/tavrolo_filter.h"

#include "common/uuid.h"

#include <array>

namespace tavrolo::metric_query {

namespace {
// Indexed by the enum's numeric value, so the order must match QuerableItemFilterComparison: index
// 3 is both "!=" and NotEqual.
constexpr std::array<const char16_t *, 6> symbols = {u"<", u">", u"=", u"!=", u"<=", u">="};
} // namespace

QString comparisonSymbol(QuerableItemFilterComparison comparison)
{
    // at() throws std::out_of_range for a value outside the enum.
    return QString::fromUtf16(symbols.at(static_cast<std::size_t>(comparison)));
}

std::optional<QuerableItemFilterComparison> comparisonFromSymbol(QStringView symbol)
{
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        if (symbol == QStringView(symbols[i]))
            return static_cast<QuerableItemFilterComparison>(i);
    }
    return std::nullopt;
}

TavroloFilter
TavroloFilter::create(QString metric, QuerableItemFilterComparison comparison, QStringList values)
{
    // The id takes part in operator==, so two filters created from the same arguments compare
    // unequal.
    return {std::move(metric), comparison, std::move(values), common::generateUuidV4()};
}

nlohmann::ordered_json TavroloFilter::toMap() const
{
    auto valueList = nlohmann::ordered_json::array();
    for (const QString &value : values)
        valueList.push_back(value.toStdString());
    // An ordered_json object keeps insertion order, so these assignments fix the order of the keys
    // in the output.
    nlohmann::ordered_json map = nlohmann::ordered_json::object();
    map["metric"] = metric.toStdString();
    map["dataField"] = metric.toStdString();
    map["comparison"] = comparisonSymbol(comparison).toStdString();
    map["values"] = std::move(valueList);
    map["id"] = id.toStdString();
    return map;
}

} // namespace tavrolo::metric_query
