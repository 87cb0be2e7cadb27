/*
 * Does the local store's part of saving, updating, deleting and listing dashboards, one repository
 * call per use case. Each coroutine first copies what it needs from the use case and the
 * parameters, then suspends, and afterwards touches neither. An exception from the repository
 * leaves through co_await, so the success logs after it are skipped.
 */
#include "features/dashboard/dashboard_use_cases.h"

#include "logging/log_manager.h"
#include "runtime/tasks.h"

namespace tavrolo::dashboard {

// The repositories are shared pointers copied before each suspension: the use case may be
// gone when a write completes.

QCoro::Task<void> SaveDashboardUseCase::writeLocal(const SaveDashboardParams &params)
{
    const DashboardRepositoryPtr repository = localRepository();
    // Copied before the suspension like the repository, because logTag() is a call on the use case
    // itself.
    const QString tag = logTag();
    Dashboard dashboard = params.dashboard;
    // Must be taken before the dashboard is moved into the repository call, as the log line needs
    // it afterwards.
    const QString name = dashboard.name;
    auto task = repository->saveSingleDashboard(std::move(dashboard));
    co_await std::move(task);
    logging::getLogger().debug(tag + QStringLiteral(": Saved dashboard to local: ") + name);
}

// Puts a fixed prefix before the described error: "disk full" becomes "Failed to save dashboard:
// disk full".
SaveDashboardFailure SaveDashboardUseCase::mapFailure(const std::exception_ptr &error) const
{
    return {QStringLiteral("Failed to save dashboard: ") + runtime::describeError(error).message};
}

QCoro::Task<void> UpdateDashboardUseCase::writeLocal(const UpdateDashboardParams &params)
{
    const DashboardRepositoryPtr repository = localRepository();
    const QString tag = logTag();
    const QString name = params.newDashboard.name;
    // Only the id of the old dashboard is used. When the ids differ, the old row goes and the new
    // one is stored in one step.
    auto task = repository->replaceDashboard(params.oldDashboard.id, params.newDashboard);
    co_await std::move(task);
    logging::getLogger().debug(tag + QStringLiteral(": Updated dashboard in local: ") + name);
}

// Uses the same test as iCloudConfigDeleteId, so both are present or both absent; change them
// together. From id "a" to "b" they give "dashboards" and "a". With an unchanged id there is no
// old entry to delete.
std::optional<QString>
UpdateDashboardUseCase::iCloudConfigDeleteDomain(const UpdateDashboardParams &params) const
{
    if (params.oldDashboard.id == params.newDashboard.id) {
        return std::nullopt;
    }
    return QStringLiteral("dashboards");
}

std::optional<QString>
UpdateDashboardUseCase::iCloudConfigDeleteId(const UpdateDashboardParams &params) const
{
    if (params.oldDashboard.id == params.newDashboard.id) {
        return std::nullopt;
    }
    return params.oldDashboard.id;
}

QCoro::Task<void> DeleteDashboardUseCase::writeLocal(const DeleteDashboardParams &params)
{
    const DashboardRepositoryPtr repository = localRepository();
    const QString tag = logTag();
    const QString id = params.id;
    auto task = repository->deleteDashboard(id);
    // False means that no dashboard had the id. That is only logged as a warning, so deleting an
    // unknown id still completes normally.
    if (co_await std::move(task)) {
        logging::getLogger().debug(tag + QStringLiteral(": Deleted dashboard from local: ") + id);
    } else {
        logging::getLogger().warning(tag + QStringLiteral(": Dashboard not found in local: ") + id);
    }
}

QCoro::Task<std::vector<Dashboard>> SyncDashboardsUseCase::loadLocal()
{
    const DashboardRepositoryPtr repository = localRepository();
    auto task = repository->loadDashboards();
    co_return co_await std::move(task);
}

} // namespace tavrolo::dashboard
