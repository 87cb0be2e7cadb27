#pragma once

#include "common/result.h"
#include "common/use_case.h"
#include "core/usecases/storage_sync_policy.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <QString>

#include <exception>
#include <memory>
#include <vector>

namespace tavrolo::usecases {

/// The base of the list-loading sync use cases of configuration data. The cloud leg is not
/// enabled: it loads the local items and reports them as not synced. Every error is logged
/// under the use case's tag and returned as its typed failure.
template<typename Item, typename R, typename F, typename Repository>
class LocalFirstListSyncUseCase : public common::UseCase<common::Result<R, F>, common::NoParams>
{
public:
    LocalFirstListSyncUseCase(std::shared_ptr<Repository> localRepository,
                              std::shared_ptr<Repository> cloudRepository,
                              std::shared_ptr<const StorageSyncPolicy> syncPolicy)
        : m_localRepository(std::move(localRepository))
        , m_cloudRepository(std::move(cloudRepository))
        , m_syncPolicy(std::move(syncPolicy))
    {}

    [[nodiscard]] QCoro::Task<common::Result<R, F>> call(common::NoParams) override
    {
        std::exception_ptr failure;
        try {
            const std::vector<Item> items = co_await loadLocal();
            const int count = static_cast<int>(items.size());
            auto &logger = logging::getLogger();
            logger.debug(logTag() + QStringLiteral(": Loaded %1 local ").arg(count)
                         + entityLabel());
            logger.debug(logTag() + QStringLiteral(": Cloud sync disabled, using local data only"));
            co_return common::Success<R>{buildResult(false, count)};
        } catch (...) {
            failure = std::current_exception();
        }
        logging::getLogger().error(logTag() + QStringLiteral(": Sync failed"),
                                   runtime::describeError(failure).message);
        co_return common::Failure<F>{mapFailure(failure)};
    }

protected:
    /// Everything in the local store.
    [[nodiscard]] virtual QCoro::Task<std::vector<Item>> loadLocal() = 0;
    /// Plural noun for the log lines, such as "dashboards".
    [[nodiscard]] virtual QString entityLabel() const = 0;
    [[nodiscard]] virtual QString logTag() const = 0;
    /// The use case's value from whether the items were synced with a cloud copy and their count.
    [[nodiscard]] virtual R buildResult(bool synced, int count) const = 0;
    [[nodiscard]] virtual F mapFailure(const std::exception_ptr &error) const = 0;

    [[nodiscard]] const std::shared_ptr<Repository> &localRepository() const
    {
        return m_localRepository;
    }

    [[nodiscard]] const std::shared_ptr<Repository> &cloudRepository() const
    {
        return m_cloudRepository;
    }

    [[nodiscard]] const std::shared_ptr<const StorageSyncPolicy> &syncPolicy() const
    {
        return m_syncPolicy;
    }

private:
    std::shared_ptr<Repository> m_localRepository;
    std::shared_ptr<Repository> m_cloudRepository;
    std::shared_ptr<const StorageSyncPolicy> m_syncPolicy;
};

} // namespace tavrolo::usecases
