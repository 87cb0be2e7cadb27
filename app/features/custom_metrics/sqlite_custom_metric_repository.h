#pragma once

#include "data/database/custom_metric_definitions_table.h"
#include "data/database/database_fwd.h"
#include "features/custom_metrics/custom_metric_repository.h"

#include <QString>

#include <memory>
#include <optional>

namespace tavrolo::custom_metrics {

/// The custom metrics as rows of "custom_metric_definitions". Once per database, before its
/// first operation, it imports the metrics of the older file "custom_metrics.json" of the
/// settings folder; while that file cannot be imported every operation fails with the reason.
/// Lists are sorted by name (case-sensitive), then id.
class SqliteCustomMetricRepository final : public AbstractCustomMetricRepository
{
public:
    /// The legacy file larger than this is refused.
    static constexpr qint64 maxLegacyFileBytes = 10 * 1024 * 1024;

    /// Touches neither the folder nor the database. An empty folder skips the legacy file.
    SqliteCustomMetricRepository(std::shared_ptr<database::TavroloDatabase> database,
                                 QString settingsDirectory);
    ~SqliteCustomMetricRepository() override;

    [[nodiscard]] QCoro::Task<std::vector<CustomMetric>> getCustomMetrics() override;
    [[nodiscard]] std::shared_ptr<void> customMetricsStream(MetricsListener onMetrics,
                                                            ErrorListener onError) override;
    /// A new id for an empty one; refuses a name that is not bare-safe or that a metric of
    /// another id has; overwrites the row of an existing id.
    [[nodiscard]] QCoro::Task<void> saveCustomMetric(CustomMetric metric) override;
    /// Removes the old row (by id, or every row of its name when its id is empty) and writes
    /// the new one in one transaction.
    [[nodiscard]] QCoro::Task<void> updateCustomMetric(CustomMetric oldMetric,
                                                       CustomMetric newMetric) override;
    /// By id, or every row of the bare name when the id is empty.
    [[nodiscard]] QCoro::Task<void> deleteCustomMetric(CustomMetric metric) override;

    /// Every column, NULLs included, so that an insert-or-update overwrites the whole row.
    [[nodiscard]] static database::CustomMetricEntitiesCompanion
    toCompanion(const CustomMetric &metric);
    /// None when the row's JSON columns do not read.
    [[nodiscard]] static std::optional<CustomMetric>
    fromRow(const database::CustomMetricEntity &row);

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace tavrolo::custom_metrics
