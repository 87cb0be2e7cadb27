#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

namespace tavrolo::metric_query {

/// How a filter compares a row's value with its values, in stored order.
enum class QuerableItemFilterComparison {
    LessThan,
    MoreThan,
    Equal,
    NotEqual,
    LessThanOrEqual,
    MoreThanOrEqual
};

/// "<", ">", "=", "!=", "<=", ">=".
[[nodiscard]] QString comparisonSymbol(QuerableItemFilterComparison comparison);
[[nodiscard]] std::optional<QuerableItemFilterComparison> comparisonFromSymbol(QStringView symbol);

/// A row filter: the field to test, a comparison and the values as typed (any one may match).
struct TavroloFilter
{
    QString metric;
    QuerableItemFilterComparison comparison = QuerableItemFilterComparison::Equal;
    QStringList values;
    QString id;

    /// A filter with a new random id.
    [[nodiscard]] static TavroloFilter
    create(QString metric, QuerableItemFilterComparison comparison, QStringList values);

    /// {"metric", "dataField" (the same as metric), "comparison" (symbol), "values", "id"}.
    [[nodiscard]] nlohmann::ordered_json toMap() const;

    bool operator==(const TavroloFilter &) const = default;
};

} // namespace tavrolo::metric_query
