/*
 * Binds the generic local-first write and list-sync use cases to dashboards by giving them
 * parameter, result and failure types and the repository interface. The bases are constructed
 * through their inherited constructors and reach this code through the protected overrides:
 * writeLocal or loadLocal for the store, mapFailure for an exception. Only a failed save keeps a
 * message; the other failure types are empty, so there the exception's text is dropped.
 */
#pragma once

#include "core/usecases/local_first_list_sync_use_case.h"
#include "core/usecases/local_first_write_use_case.h"
#include "features/dashboard/dashboard_repository.h"

#include <QString>

namespace tavrolo::dashboard {

struct SaveDashboardParams
{
    Dashboard dashboard;
};

// The two ids may differ: the stored row of the old id is then deleted as the new dashboard is
// stored. Of oldDashboard nothing but the id is read.
struct UpdateDashboardParams
{
    Dashboard oldDashboard;
    Dashboard newDashboard;
};

struct DeleteDashboardParams
{
    QString id;
};

struct SaveDashboardFailure
{
    /// "Failed to save dashboard: " and the error.
    QString message;
};

// Empty, so a caller learns that the update failed but not why.
struct UpdateDashboardFailure
{};

struct DeleteDashboardFailure
{};

// Empty: the values handed to buildResult are not passed on.
struct SyncDashboardsResult
{};

struct SyncDashboardsFailure
{};

using DashboardRepositoryPtr = std::shared_ptr<AbstractDashboardRepository>;

// Stores one dashboard whole, inserting it or overwriting the one stored before.
class SaveDashboardUseCase final
    : public usecases::LocalFirstWriteUseCase<SaveDashboardParams,
                                              SaveDashboardFailure,
                                              AbstractDashboardRepository>
{
public:
    using LocalFirstWriteUseCase::LocalFirstWriteUseCase;

protected:
    // The coroutine's frame keeps only the reference, not the parameters, so an implementation
    // must copy what it needs before its first co_await.
    QCoro::Task<void> writeLocal(const SaveDashboardParams &params) override;

    QString logTag() const override { return QStringLiteral("SaveDashboardUseCase"); }

    SaveDashboardFailure mapFailure(const std::exception_ptr &error) const override;
};

/// Replaces the stored dashboard in one transaction, so a failing save keeps the old row.
class UpdateDashboardUseCase final
    : public usecases::LocalFirstWriteUseCase<UpdateDashboardParams,
                                              UpdateDashboardFailure,
                                              AbstractDashboardRepository>
{
public:
    using LocalFirstWriteUseCase::LocalFirstWriteUseCase;

protected:
    QCoro::Task<void> writeLocal(const UpdateDashboardParams &params) override;
    // Present only when the id changes, and always together with iCloudConfigDeleteId.
    std::optional<QString>
    iCloudConfigDeleteDomain(const UpdateDashboardParams &params) const override;
    std::optional<QString> iCloudConfigDeleteId(const UpdateDashboardParams &params) const override;

    QString logTag() const override { return QStringLiteral("UpdateDashboardUseCase"); }

    UpdateDashboardFailure mapFailure(const std::exception_ptr &) const override { return {}; }
};

// Deletes by id alone; an id that is not stored is no failure.
class DeleteDashboardUseCase final
    : public usecases::LocalFirstWriteUseCase<DeleteDashboardParams,
                                              DeleteDashboardFailure,
                                              AbstractDashboardRepository>
{
public:
    using LocalFirstWriteUseCase::LocalFirstWriteUseCase;

protected:
    QCoro::Task<void> writeLocal(const DeleteDashboardParams &params) override;

    QString logTag() const override { return QStringLiteral("DeleteDashboardUseCase"); }

    DeleteDashboardFailure mapFailure(const std::exception_ptr &) const override { return {}; }
};

// Supplies the list of stored dashboards and the names used for it; the order of the list is the
// repository's.
class SyncDashboardsUseCase final
    : public usecases::LocalFirstListSyncUseCase<Dashboard,
                                                 SyncDashboardsResult,
                                                 SyncDashboardsFailure,
                                                 AbstractDashboardRepository>
{
public:
    using LocalFirstListSyncUseCase::LocalFirstListSyncUseCase;

protected:
    // Returns the whole stored list, and an error of the store passes through the task.
    QCoro::Task<std::vector<Dashboard>> loadLocal() override;

    QString entityLabel() const override { return QStringLiteral("dashboards"); }

    QString logTag() const override { return QStringLiteral("SyncDashboardsUseCase"); }

    // The arguments are unnamed because the empty result has no place for them.
    SyncDashboardsResult buildResult(bool, int) const override { return {}; }

    SyncDashboardsFailure mapFailure(const std::exception_ptr &) const override { return {}; }
};

} // namespace tavrolo::dashboard
