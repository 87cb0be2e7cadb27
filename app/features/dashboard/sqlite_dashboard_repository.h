#pragma once

#include "data/database/dashboards_table.h"
#include "data/database/database_fwd.h"
#include "features/dashboard/dashboard_repository.h"
#include "features/dashboard/legacy_dashboard_files.h"

#include <QString>

#include <memory>
#include <stdexcept>

namespace tavrolo::dashboard {

/// A stored row that is not a dashboard.
class DashboardRowException final : public std::runtime_error
{
public:
    explicit DashboardRowException(DashboardReadError error);

    [[nodiscard]] const DashboardReadError &error() const { return m_error; }

private:
    DashboardReadError m_error;
};

/// The dashboards in the table "dashboards". Before its first operation it imports the
/// JSON files of the folder "dashboards" of the application folder once.
class SqliteDashboardRepository final : public AbstractDashboardRepository
{
public:
    /// Touches neither the folder nor the database. An empty application folder skips the
    /// legacy import.
    SqliteDashboardRepository(QString applicationFolder,
                              std::shared_ptr<database::TavroloDatabase> database,
                              LegacyFileReader readFile = {});
    ~SqliteDashboardRepository() override;

    [[nodiscard]] QCoro::Task<std::vector<Dashboard>> loadDashboards() override;
    [[nodiscard]] QCoro::Task<void> saveDashboards(std::vector<Dashboard> dashboards) override;
    [[nodiscard]] QCoro::Task<void> saveSingleDashboard(Dashboard dashboard) override;
    [[nodiscard]] QCoro::Task<bool> deleteDashboard(QString id) override;
    [[nodiscard]] QCoro::Task<void> replaceDashboard(QString oldId, Dashboard replacement) override;
    [[nodiscard]] QCoro::Task<std::optional<Dashboard>> getDashboardByName(QString name) override;

    /// Every column, NULLs included, so that an insert-or-update overwrites the whole row.
    [[nodiscard]] static database::DashboardEntitiesCompanion
    toCompanion(const Dashboard &dashboard);
    /// Throws DashboardRowException.
    [[nodiscard]] static Dashboard fromRow(const database::DashboardEntity &row);

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace tavrolo::dashboard
