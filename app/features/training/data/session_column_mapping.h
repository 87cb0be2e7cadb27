#pragma once

#include <QAnyStringView>
#include <QString>

#include <optional>
#include <span>

namespace tavrolo::training {

/// How a column of "training_sessions" is read.
enum class ColumnValueType { Text, Integer, Real, DateTime, Boolean };

/// One metric variable of the training domain and the column it reads.
struct VariableColumn
{
    const char *metric;
    const char *column;
    ColumnValueType type;
    /// Computed from samples or other services, not read from a column.
    bool calculated = false;
};

/// The 62 metric variables of the training domain, in their fixed order.
[[nodiscard]] std::span<const VariableColumn> variableToColumnMap();
/// The row of a metric name, or none.
[[nodiscard]] const VariableColumn *variableColumn(QAnyStringView metric);
/// The metric name a column is reported under (the last table row naming it wins); a column
/// in no row is its own name.
[[nodiscard]] QString columnToVariable(QAnyStringView column);
/// True when "training_sessions" has a column of that name.
[[nodiscard]] bool isTrainingSessionColumn(QAnyStringView column);
/// The value type of a "training_sessions" column; text for an unknown name.
[[nodiscard]] ColumnValueType getColumnType(QAnyStringView column);

/// "training.hr_average" → "hr_average"; a name without "." is its own metric name.
[[nodiscard]] QString metricNameOf(const QString &variable);
/// The part after the last ".".
[[nodiscard]] QString lastPartOf(const QString &variable);

} // namespace tavrolo::training
