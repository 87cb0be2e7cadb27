#pragma once

#include "features/dashboard/dashboard.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace tavrolo::dashboard {

/// The stored dashboards. Every operation may fail with the error of the store.
class AbstractDashboardRepository
{
public:
    virtual ~AbstractDashboardRepository() = default;

    /// All dashboards, by lower-cased name.
    [[nodiscard]] virtual QCoro::Task<std::vector<Dashboard>> loadDashboards() = 0;
    /// Inserts or overwrites every dashboard, all or none.
    [[nodiscard]] virtual QCoro::Task<void> saveDashboards(std::vector<Dashboard> dashboards) = 0;
    [[nodiscard]] virtual QCoro::Task<void> saveSingleDashboard(Dashboard dashboard) = 0;
    /// Whether a dashboard of the id was stored.
    [[nodiscard]] virtual QCoro::Task<bool> deleteDashboard(QString id) = 0;
    /// Deletes the dashboard of oldId and stores the replacement, both or neither.
    [[nodiscard]] virtual QCoro::Task<void> replaceDashboard(QString oldId,
                                                             Dashboard replacement) = 0;
    /// A dashboard of exactly this name (case-sensitive).
    [[nodiscard]] virtual QCoro::Task<std::optional<Dashboard>>
    getDashboardByName(QString name) = 0;
};

} // namespace tavrolo::dashboard
