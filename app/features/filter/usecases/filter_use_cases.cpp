/*
 * Runs the filter operations against the local repository and words their failures. Each
 * writeLocal gathers what it needs into locals, awaits the repository's task and, for save and
 * delete, logs once that task is done; an exception from the repository leaves the coroutine
 * before the log line. The mapFailure methods put the name of the operation before the exception's
 * text.
 */
#include "features/filter/usecases/filter_use_cases.h"

#include "logging/log_manager.h"
#include "runtime/tasks.h"

namespace tavrolo::filter {

QCoro::Task<void> SaveFilterUseCase::writeLocal(const SaveFilterParams &params)
{
    // After the co_await only these locals are read, neither `this` nor the referenced `params`,
    // so the log line does not depend on either still being there.
    const auto repository = localRepository();
    const QString tag = logTag();
    const QString name = params.name;
    auto task = repository->saveFilter(name, params.filters);
    co_await std::move(task);
    logging::getLogger().debug(tag + QStringLiteral(": Saved filter to local: ") + name);
}

SaveFilterFailure SaveFilterUseCase::mapFailure(const std::exception_ptr &error) const
{
    return {QStringLiteral("Failed to save filter: ") + runtime::errorMessage(error)};
}

QCoro::Task<void> DeleteFilterUseCase::writeLocal(const DeleteFilterParams &params)
{
    const auto repository = localRepository();
    const QString tag = logTag();
    const QString id = params.id;
    auto task = repository->deleteFilter(id);
    co_await std::move(task);
    logging::getLogger().debug(tag + QStringLiteral(": Deleted filter from local: ") + id);
}

DeleteFilterFailure DeleteFilterUseCase::mapFailure(const std::exception_ptr &error) const
{
    return {QStringLiteral("Failed to delete filter: ") + runtime::errorMessage(error)};
}

QCoro::Task<void> UpdateFilterUseCase::writeLocal(const UpdateFilterParams &params)
{
    const auto repository = localRepository();
    // Copied whole because the name and the filters are read after the first co_await, when the
    // referenced `params` may be gone.
    const UpdateFilterParams copy = params;
    // The save starts only after the delete has finished, and is not reached when the delete
    // throws. saveFilter takes no id, so the set comes back under a new one; an id that is not
    // stored simply leads to a new set.
    auto removeTask = repository->deleteFilter(copy.id);
    co_await std::move(removeTask);
    auto saveTask = repository->saveFilter(copy.name, copy.filters);
    co_await std::move(saveTask);
}

UpdateFilterFailure UpdateFilterUseCase::mapFailure(const std::exception_ptr &error) const
{
    return {QStringLiteral("Failed to update filter: ") + runtime::errorMessage(error)};
}

QCoro::Task<std::vector<SavedTavroloFilter>> SyncFiltersUseCase::loadLocal()
{
    const auto repository = localRepository();
    auto task = repository->getFilters();
    co_return co_await std::move(task);
}

SyncFiltersFailure SyncFiltersUseCase::mapFailure(const std::exception_ptr &error) const
{
    return {QStringLiteral("Failed to sync filters: ") + runtime::errorMessage(error)};
}

} // namespace tavrolo::filter
