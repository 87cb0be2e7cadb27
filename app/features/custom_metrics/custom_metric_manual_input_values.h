#pragma once

#include "common/date_time.h"
#include "core/metric_query/post_process.h"
#include "data/database/database_fwd.h"

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::database {
struct CustomMetricManualInputValue;
} // namespace tavrolo::database

namespace tavrolo::custom_metrics {

/// One value entered by hand for a manual-input custom metric.
class CustomMetricManualInputValueModel final : public metric_query::DomainPrefixedRecord
{
public:
    QString id;
    common::DateTime datetime;
    /// With its "custom." prefix.
    QString metricName;
    /// "number" or "text".
    QString type;
    /// Exactly as entered.
    QString value;
    std::optional<QString> trainingSessionId;

    CustomMetricManualInputValueModel(QString id,
                                      common::DateTime datetime,
                                      QString metricName,
                                      QString type,
                                      QString value,
                                      std::optional<QString> trainingSessionId);

    [[nodiscard]] static CustomMetricManualInputValueModel
    fromEntity(const database::CustomMetricManualInputValue &row);

    /// "id", "datetime" (milliseconds), "metricName", "type", "value", "trainingSessionId" and
    /// the value text under the metric's name.
    [[nodiscard]] nlohmann::ordered_json toMap() const;
    [[nodiscard]] QString toJson() const;
    /// The metric query's row: "domainType" "custom", "date", the "tavrolo."-prefixed fields,
    /// "tavrolo." + name and the name, the value a double for a "number" value.
    [[nodiscard]] metric_query::Row toMapDomainPrefixed() const override;
    [[nodiscard]] QString toString() const;

    bool operator==(const CustomMetricManualInputValueModel &other) const;
};

[[nodiscard]] std::size_t qHash(const CustomMetricManualInputValueModel &model,
                                std::size_t seed = 0);

/// The stored values of the named metrics dated from `start` to `end`, both included, in the
/// database's row order.
[[nodiscard]] QCoro::Task<std::vector<CustomMetricManualInputValueModel>>
getCustomMetricManualInputValuesForRange(std::shared_ptr<database::TavroloDatabase> database,
                                         common::DateTime start,
                                         common::DateTime end,
                                         QStringList metricNames);

/// Every stored value of the named metrics.
[[nodiscard]] QCoro::Task<std::vector<CustomMetricManualInputValueModel>>
getCustomMetricManualInputValues(std::shared_ptr<database::TavroloDatabase> database,
                                 QStringList metricNames);

/// Stores one value under a new id (returned).
[[nodiscard]] QCoro::Task<QString>
saveCustomMetricManualInputValue(std::shared_ptr<database::TavroloDatabase> database,
                                 common::DateTime datetime,
                                 QString metricName,
                                 QString type,
                                 QString value,
                                 std::optional<QString> trainingSessionId);

/// One value to store, as the entry form gathers it.
struct NewManualInputValue
{
    common::DateTime datetime;
    QString metricName;
    QString type;
    QString value;
    std::optional<QString> trainingSessionId{};
};

/// Stores every value under a new id in one transaction: a failure stores none of them, so a
/// retry does not duplicate the ones before it. Returns the ids in the given order.
[[nodiscard]] QCoro::Task<QStringList>
saveCustomMetricManualInputValues(std::shared_ptr<database::TavroloDatabase> database,
                                  std::vector<NewManualInputValue> values);

/// Deletes the value with this id; an unknown id changes nothing.
[[nodiscard]] QCoro::Task<void>
deleteCustomMetricManualInputValue(std::shared_ptr<database::TavroloDatabase> database, QString id);

} // namespace tavrolo::custom_metrics
