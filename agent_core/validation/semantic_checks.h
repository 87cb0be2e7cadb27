#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

namespace tavrolo::agent_core {

/// The findings of the semantic checks on one call's arguments; valid when nothing was found.
struct SemanticValidationResult
{
    QStringList errors;
    QStringList suggestions;

    [[nodiscard]] bool isValid() const { return errors.isEmpty(); }

    /// "ERROR: ..." lines, then "SUGGESTION: ..." lines.
    [[nodiscard]] QString formatForModel() const;
};

/// The checks of the metric query tool's arguments: metric keys, filters, the date range.
[[nodiscard]] SemanticValidationResult
checkMetricQueryArguments(const nlohmann::ordered_json &args);

/// The checks of a dashboard widget's arguments: the widget object, its clock-graph view mode
/// and its data type with the metrics and filters of a metrics query.
[[nodiscard]] SemanticValidationResult checkWidgetArguments(const nlohmann::ordered_json &args);

/// The checks of run_code's arguments: non-empty code, a text mode.
[[nodiscard]] SemanticValidationResult checkRunCodeArguments(const nlohmann::ordered_json &args);

} // namespace tavrolo::agent_core
