#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <vector>

namespace tavrolo::agent_chat {

// The readable summary of a metric query call's arguments, as lines, apart from their painting.
// The arguments come from the language model: a value of an unexpected kind shows as its text,
// never fails the summary.

/// True for the metric query tool under its canonical name or any alias it was called by, and
/// for the two older names the model may still use. Case-sensitive, no trimming.
[[nodiscard]] bool isMetricQueryTool(const QString &toolName);

enum class ParameterSectionKind { metrics, dateRange, filters, aggregation, limit, dateCombining };

struct ParameterSection
{
    ParameterSectionKind kind;
    QString label;
    /// The value after the label; empty for the sections that show items instead.
    QString value;
    /// The chips of the metrics and filters sections.
    QStringList items;

    bool operator==(const ParameterSection &) const = default;
};

/// The sections of a metric query call's arguments, top to bottom.
[[nodiscard]] std::vector<ParameterSection>
metricQueryParameterSections(const nlohmann::ordered_json &arguments);

/// "speed_avg" and "speedAvg" give "Speed Avg".
[[nodiscard]] QString formatMetricName(const QString &metric);

/// A JSON value the way the summary writes it: texts bare, maps as {key: value, ...}.
[[nodiscard]] QString plainTextOf(const nlohmann::ordered_json &value);

} // namespace tavrolo::agent_chat
