#pragma once

#include "data/backups/restore_interfaces.h"
#include "runtime/runtime_fwd.h"

namespace tavrolo::backups {

/// Closes and reopens the relational database (registered as TavroloDatabase) and the sample
/// store (AbstractDuckDbService) of a service registry.
class RegistryDatabaseConnectionCoordinator final : public DatabaseConnectionCoordinator
{
public:
    explicit RegistryDatabaseConnectionCoordinator(runtime::ServiceRegistry &registry);

    [[nodiscard]] QCoro::Task<DatabaseConnectionRestoreState>
    closeRegisteredDatabases(std::optional<QString> sampleStoreFile,
                             QString relationalFile) override;
    QCoro::Task<void> reinitializeAfterRestore(bool sampleStoreReplaced,
                                               bool reinitialize,
                                               DatabaseConnectionRestoreState state) override;
    QCoro::Task<void> recoverAfterFailure(DatabaseConnectionRestoreState state) override;

private:
    runtime::ServiceRegistry &m_registry;
};

} // namespace tavrolo::backups
