#pragma once

#include "common/date_time.h"
#include "data/database/companion.h"
#include "data/database/table.h"

#include <QString>

#include <optional>

namespace tavrolo::database {

struct CustomMetricManualInputValues;

/// One value entered for a manual-input metric, at a date-time or for one session. The metric
/// and the session are named by plain text, without foreign keys.
struct CustomMetricManualInputValue
{
    using Definition = CustomMetricManualInputValues;

    QString id;
    common::DateTime datetime;
    /// "custom." and the definition's name.
    QString metricName;
    /// "number" or "text".
    QString type;
    /// Exactly as entered, whatever the type; readers parse numbers.
    QString value;
    std::optional<QString> trainingSessionId;
};

/// The `custom_metric_manual_input_values` table. Rows are inserted and deleted, never changed.
struct CustomMetricManualInputValues
{
    using Row = CustomMetricManualInputValue;
    static constexpr const char *tableName = "custom_metric_manual_input_values";
    static constexpr const char *rowClassName = "CustomMetricManualInputValue";
    static constexpr const char *companionClassName = "CustomMetricManualInputValuesCompanion";

    static constexpr auto columns = std::tuple{
        column(&CustomMetricManualInputValue::id, "id", "id"),
        column(&CustomMetricManualInputValue::datetime, "datetime", "datetime"),
        column(&CustomMetricManualInputValue::metricName, "metric_name", "metricName"),
        column(&CustomMetricManualInputValue::type, "type", "type"),
        column(&CustomMetricManualInputValue::value, "value", "value"),
        column(&CustomMetricManualInputValue::trainingSessionId,
               "training_session_id",
               "trainingSessionId"),
    };
    static constexpr Key primaryKey{{"id"}};
};

using CustomMetricManualInputValuesTable = Table<CustomMetricManualInputValues>;
using CustomMetricManualInputValuesCompanion = Companion<CustomMetricManualInputValues>;

} // namespace tavrolo::database
