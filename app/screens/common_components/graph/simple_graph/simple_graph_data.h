#pragma once

#include "common/date_time.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace tavrolo::graph {

enum class SimpleGraphType { Line, Bar };

/// The x of a simple graph point: a date, a label text or a plain number.
using SimpleGraphX = std::variant<std::monostate, common::DateTime, QString, std::int64_t, double>;

/// One point of a simple graph; a point without a value is not drawn.
struct SimpleGraphDataPoint
{
    SimpleGraphX x{};
    std::optional<double> y{};

    bool operator==(const SimpleGraphDataPoint &) const = default;
};

std::size_t qHash(const SimpleGraphDataPoint &point, std::size_t seed = 0);

using SimpleGraphPoints = std::vector<SimpleGraphDataPoint>;

/// One series of a simple graph. Two series are equal only when they share the same points
/// list, so a host that hands the same list again is not seen as a change.
struct SimpleGraphData
{
    std::shared_ptr<const SimpleGraphPoints> points = std::make_shared<SimpleGraphPoints>();
    /// "date" for date series, "duration" for the decoupling series.
    QString xField;
    /// The metric variable or "value": seeds the colour, labels the tooltip.
    QString yField;

    SimpleGraphData() = default;

    SimpleGraphData(SimpleGraphPoints list, QString x, QString y)
        : points(std::make_shared<const SimpleGraphPoints>(std::move(list)))
        , xField(std::move(x))
        , yField(std::move(y))
    {}

    [[nodiscard]] const SimpleGraphPoints &list() const { return *points; }

    bool operator==(const SimpleGraphData &other) const
    {
        return points == other.points && xField == other.xField && yField == other.yField;
    }
};

std::size_t qHash(const SimpleGraphData &data, std::size_t seed = 0);

/// The value of a single-value widget and the number of query rows behind it.
struct TextQueryVariableResult
{
    double resultValue = 0.0;
    std::int64_t itemCountForResult = 0;

    [[nodiscard]] nlohmann::ordered_json toMap() const;
    [[nodiscard]] QString toJson() const;
    [[nodiscard]] QString toString() const;

    bool operator==(const TextQueryVariableResult &) const = default;
};

std::size_t qHash(const TextQueryVariableResult &result, std::size_t seed = 0);

} // namespace tavrolo::graph
