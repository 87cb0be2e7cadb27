#pragma once

#include "core/widget_spec/model_read_error.h"
#include "core/widget_spec/tavrolo_variable.h"

#include <QString>

#include <utility>
#include <vector>

namespace tavrolo::graph {

/// Display name to values, in first-insertion order; NaN marks a missing value.
struct CorrelationInputData
{
    std::vector<std::pair<QString, std::vector<double>>> valuesByName;
};

/// Display name to (display name to Pearson coefficient), both in input order; 1.0 on the
/// diagonal, NaN where no coefficient can be computed.
struct CorrelationMatrix
{
    std::vector<std::pair<QString, std::vector<std::pair<QString, double>>>> correlationMatrix;

    [[nodiscard]] bool isNotEmpty() const { return !correlationMatrix.empty(); }

    /// The coefficient of two names; NaN when either is not in the matrix.
    [[nodiscard]] double at(const QString &row, const QString &column) const;
    [[nodiscard]] widget_spec::Json toMap() const;
};

/// One series' processed points.
using SeriesPoints = std::pair<widget_spec::TavroloVariable, std::vector<widget_spec::Json>>;

/// The series' name, else its metric.
[[nodiscard]] QString getVariableDisplayName(const widget_spec::TavroloVariable &variable);

/// Lines the series' values up on the union of their x values ("date", "week", "month",
/// "time" or "category", whichever a series' first point has first; the mean per x), or in
/// point order for series without one. A series named like an earlier one replaces its values.
[[nodiscard]] CorrelationInputData
prepareDataForCorrelation(const std::vector<SeriesPoints> &input);

/// Every pair computed once and written twice.
[[nodiscard]] CorrelationMatrix calculateCorrelationMatrix(const CorrelationInputData &input);

/// Over the pairs where both values are finite; NaN for lists of different or no length, fewer
/// than 3 pairs, or a constant side. Clamped to [-1, 1].
[[nodiscard]] double calculatePearsonCorrelation(const std::vector<double> &xs,
                                                 const std::vector<double> &ys);

} // namespace tavrolo::graph
