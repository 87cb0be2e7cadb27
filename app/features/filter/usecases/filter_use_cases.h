/*
 * Binds saving, deleting, replacing and listing of filter sets to the generic local-first use
 * cases, whose template arguments name the parameters, the failure and the repository. Each class
 * fills in the steps that differ: the local repository work, the log tag and the wording of an
 * exception. Deleting also names the removed entry for the iCloud configuration, and listing
 * builds a small result from a flag and a count.
 */
#pragma once

#include "core/usecases/local_first_list_sync_use_case.h"
#include "core/usecases/local_first_write_use_case.h"
#include "features/filter/repository/tavrolo_filter_repository.h"

#include <QString>

#include <vector>

namespace tavrolo::filter {

struct SaveFilterParams
{
    // Passed to the repository as it is; neither a blank name nor an empty filter list is refused
    // here.
    QString name;
    std::vector<widget_spec::TavroloFilter> filters;
};

struct DeleteFilterParams
{
    QString id;
};

/// Replaces a stored set: the set with the id is deleted and the new one saved.
struct UpdateFilterParams
{
    // Names only the set to delete. The replacement gets a new id from the repository, so this one
    // is no longer valid after the update.
    QString id;
    QString name;
    std::vector<widget_spec::TavroloFilter> filters;
};

struct SaveFilterFailure
{
    // The operation's prefix and the exception's text, so an exception reading "disk full" gives
    // "Failed to save filter: disk full". The other failures here are built the same way.
    QString message;
};

struct DeleteFilterFailure
{
    QString message;
};

struct UpdateFilterFailure
{
    QString message;
};

struct SyncFiltersResult
{
    // A default result reads as not synced with nothing counted.
    bool synced = false;
    int count = 0;
};

struct SyncFiltersFailure
{
    QString message;
};

class SaveFilterUseCase final
    : public usecases::LocalFirstWriteUseCase<SaveFilterParams,
                                              SaveFilterFailure,
                                              AbstractTavroloFilterRepository>
{
public:
    using LocalFirstWriteUseCase::LocalFirstWriteUseCase;

protected:
    QCoro::Task<void> writeLocal(const SaveFilterParams &params) override;

    // Starts the debug line that writeLocal logs after a save.
    QString logTag() const override { return QStringLiteral("SaveFilterUseCase"); }

    SaveFilterFailure mapFailure(const std::exception_ptr &error) const override;
};

class DeleteFilterUseCase final
    : public usecases::LocalFirstWriteUseCase<DeleteFilterParams,
                                              DeleteFilterFailure,
                                              AbstractTavroloFilterRepository>
{
public:
    using LocalFirstWriteUseCase::LocalFirstWriteUseCase;

protected:
    QCoro::Task<void> writeLocal(const DeleteFilterParams &params) override;

    // Together with iCloudConfigDeleteId this names the deleted entry by domain and id. Both give
    // a value for every delete, and the save and update use cases override neither.
    std::optional<QString> iCloudConfigDeleteDomain(const DeleteFilterParams &) const override
    {
        return QStringLiteral("filters");
    }

    // The same id that writeLocal deletes from the repository, so the local and the iCloud entry
    // stay matched.
    std::optional<QString> iCloudConfigDeleteId(const DeleteFilterParams &params) const override
    {
        return params.id;
    }

    QString logTag() const override { return QStringLiteral("DeleteFilterUseCase"); }

    DeleteFilterFailure mapFailure(const std::exception_ptr &error) const override;
};

/// Registered beside the others; nothing runs it yet.
class UpdateFilterUseCase final
    : public usecases::LocalFirstWriteUseCase<UpdateFilterParams,
                                              UpdateFilterFailure,
                                              AbstractTavroloFilterRepository>
{
public:
    using LocalFirstWriteUseCase::LocalFirstWriteUseCase;

protected:
    // Two repository calls in a row, a delete and then a save; see the definition for what holds
    // when the first one throws.
    QCoro::Task<void> writeLocal(const UpdateFilterParams &params) override;

    QString logTag() const override { return QStringLiteral("UpdateFilterUseCase"); }

    UpdateFilterFailure mapFailure(const std::exception_ptr &error) const override;
};

/// Registered beside the others; nothing runs it yet.
class SyncFiltersUseCase final
    : public usecases::LocalFirstListSyncUseCase<SavedTavroloFilter,
                                                 SyncFiltersResult,
                                                 SyncFiltersFailure,
                                                 AbstractTavroloFilterRepository>
{
public:
    using LocalFirstListSyncUseCase::LocalFirstListSyncUseCase;

protected:
    // Keeps the repository's order, oldest set first.
    QCoro::Task<std::vector<SavedTavroloFilter>> loadLocal() override;

    QString entityLabel() const override { return QStringLiteral("saved filters"); }

    QString logTag() const override { return QStringLiteral("SyncFiltersUseCase"); }

    // The braces fill the fields in their declared order. Swapping `synced` and `count` in the
    // struct would stop this from compiling, since an int does not narrow to a bool inside braces.
    SyncFiltersResult buildResult(bool synced, int count) const override { return {synced, count}; }

    SyncFiltersFailure mapFailure(const std::exception_ptr &error) const override;
};

} // namespace tavrolo::filter
