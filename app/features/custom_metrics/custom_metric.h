#pragma once

#include "common/date_time.h"
#include "common/result.h"
#include "core/widget_spec/tavrolo_filter.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace tavrolo::custom_metrics {

/// How a custom metric's values come about, in this order.
enum class CustomMetricType { Calculation, ManualInput, Script };

/// "calculation", "manualInput" or "script": the form the relational store keeps.
[[nodiscard]] QString customMetricTypeCaseName(CustomMetricType type);
/// "CustomMetricType." and the case name: the map form.
[[nodiscard]] QString customMetricTypeText(CustomMetricType type);
/// The case whose text form (`caseNames` false) or case name (true) is exactly `text`;
/// calculation for anything else.
[[nodiscard]] CustomMetricType customMetricTypeFrom(const QString &text, bool caseNames);

/// A user-defined daily metric: calculated from an expression over other metrics, entered by
/// hand, or produced by a user script. In memory its name carries the "custom." prefix. Two
/// metrics are told apart by their ids (or names): the type has no value equality.
struct CustomMetric
{
    QString id{};
    QString name{};
    /// The expression of a calculation metric; empty for a manual input metric; a script
    /// metric's own prefixed name.
    QString expression{};
    std::vector<widget_spec::TavroloFilter> filters{};
    /// The metrics a script metric's script reads; none for metrics made in the editor.
    std::optional<QStringList> variables{};
    CustomMetricType type = CustomMetricType::Calculation;
    /// "number" or "text" for a manual input metric.
    std::optional<QString> valueType{};
    std::optional<QString> scriptId{};
    std::optional<QString> fileVersion{};
    std::optional<common::DateTime> updatedAt{};
    std::optional<common::DateTime> createdAt{};

    /// Absent keys take their defaults (a new random id, empty texts, no filters, none for
    /// the optional fields, calculation); an unknown "type" is calculation. Fails, naming the
    /// key, on a value of another JSON type, a filter its reader rejects or a time that is not
    /// ISO-8601 text. The name is taken as it is.
    [[nodiscard]] static common::Result<CustomMetric, QString>
    fromMap(const nlohmann::ordered_json &map);
    /// "id", "name", "expression", "filters", "variables" ([] when none), "type", "valueType",
    /// "scriptId" (null when absent), then the version fields that are present.
    [[nodiscard]] nlohmann::ordered_json toMap() const;
    [[nodiscard]] QString toJson() const;

    /// A copy with the given id and/or name; everything else carried over.
    [[nodiscard]] CustomMetric copyWith(std::optional<QString> newId,
                                        std::optional<QString> newName = std::nullopt) const;

    /// The name without its "custom." prefix.
    [[nodiscard]] QString displayName() const;

    /// "CustomMetric(id: …, name: …, expression: …, filters: […], scriptId: …)".
    [[nodiscard]] QString toString() const;
};

} // namespace tavrolo::custom_metrics
