#pragma once

#include "common/result.h"
#include "common/use_case.h"
#include "core/usecases/storage_sync_policy.h"
#include "data/storage/icloud_config_sync_service.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <QString>

#include <exception>
#include <memory>
#include <optional>

namespace tavrolo::usecases {

/// The base of the save, update and delete use cases of configuration data: write the local
/// store, then, only while the storage location is the cloud drive, record a deletion mark or
/// arm the debounced configuration upload. Nothing is sent to a remote service. Every error is
/// logged under the use case's tag and returned as its typed failure.
template<typename P, typename F, typename Repository>
class LocalFirstWriteUseCase : public common::UseCase<common::Result<void, F>, P>
{
public:
    LocalFirstWriteUseCase(std::shared_ptr<Repository> localRepository,
                           std::shared_ptr<Repository> cloudRepository,
                           std::shared_ptr<const StorageSyncPolicy> syncPolicy)
        : m_localRepository(std::move(localRepository))
        , m_cloudRepository(std::move(cloudRepository))
        , m_syncPolicy(std::move(syncPolicy))
    {}

    [[nodiscard]] QCoro::Task<common::Result<void, F>> call(P params) override
    {
        std::exception_ptr failure;
        try {
            co_await writeLocal(params);
            if (m_syncPolicy->currentStorageLocation() == storage::StorageLocation::ICloudDrive) {
                co_await noteCloudDriveChange(params);
            }
            logging::getLogger().debug(logTag()
                                       + QStringLiteral(": Cloud sync disabled, local write only"));
            co_return common::noValueSuccess;
        } catch (...) {
            failure = std::current_exception();
        }
        logging::getLogger().error(logTag() + QStringLiteral(": Local write failed"),
                                   runtime::describeError(failure).message);
        co_return common::Failure<F>{mapFailure(failure)};
    }

protected:
    /// The write to the local store.
    [[nodiscard]] virtual QCoro::Task<void> writeLocal(const P &params) = 0;

    /// The domain of the deletion mark when this call deletes a synced configuration item.
    [[nodiscard]] virtual std::optional<QString> iCloudConfigDeleteDomain(const P &) const
    {
        return std::nullopt;
    }

    /// The key of the deleted item within that domain.
    [[nodiscard]] virtual std::optional<QString> iCloudConfigDeleteId(const P &) const
    {
        return std::nullopt;
    }

    /// The prefix of every log line: the use case's class name.
    [[nodiscard]] virtual QString logTag() const = 0;

    /// Turns any caught error into the use case's failure.
    [[nodiscard]] virtual F mapFailure(const std::exception_ptr &error) const = 0;

    [[nodiscard]] const std::shared_ptr<Repository> &localRepository() const
    {
        return m_localRepository;
    }

    [[nodiscard]] const std::shared_ptr<Repository> &cloudRepository() const
    {
        return m_cloudRepository;
    }

private:
    QCoro::Task<void> noteCloudDriveChange(const P &params)
    {
        const auto configSync = m_syncPolicy->configSync();
        if (!configSync) {
            co_return;
        }
        const auto domain = iCloudConfigDeleteDomain(params);
        const auto id = iCloudConfigDeleteId(params);
        if (domain && id) {
            auto task = configSync->markDeleted(*domain, *id);
            co_await std::move(task);
            co_return;
        }
        configSync->scheduleUpload();
    }

    std::shared_ptr<Repository> m_localRepository;
    std::shared_ptr<Repository> m_cloudRepository;
    std::shared_ptr<const StorageSyncPolicy> m_syncPolicy;
};

} // namespace tavrolo::usecases
