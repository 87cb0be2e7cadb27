#pragma once

#include "common/result.h"
#include "common/use_case.h"
#include "data/backups/icloud_backup_metadata.h"
#include "data/backups/restore_interfaces.h"
#include "data/backups/restore_refusal.h"

#include <functional>
#include <memory>

namespace tavrolo::backups {

struct RestoreICloudBackupParams
{
    ICloudBackupMetadata metadata;
    bool reinitializeAfterRestore = true;
};

struct RestoreICloudBackupResult
{
    bool sqliteRestored = false;
};

using RestoreICloudBackupOutcome =
    common::Result<RestoreICloudBackupResult, RestoreICloudBackupFailure>;

/// The points of a restore at which a crash or a failure is simulated by tests: returning true
/// from the hook stops the restore on the spot, leaving every file as it stands; what the hook
/// throws fails the step it follows. FileOperation follows every file the restore copies in,
/// sets aside, moves, deletes or writes for its journal (the copies and swaps below included).
enum class RestoreStage {
    CandidatesVerified,
    FilesSetAside,
    RelationalMoved,
    FilesSwapped,
    Committed,
    FileOperation
};
using RestoreInterruption = std::function<bool(RestoreStage)>;

/// Replaces the local databases with a backup's files: copies verified beside their targets
/// while the databases are still open, then closes them, sets the current files aside under
/// a journal and moves the copies in; any failure puts the previous files back and reopens
/// what was open.
class RestoreICloudBackupUseCase final
    : public common::UseCase<RestoreICloudBackupOutcome, RestoreICloudBackupParams>
{
public:
    RestoreICloudBackupUseCase(std::shared_ptr<ICloudBackupRepository> repository,
                               std::shared_ptr<LocalBackupManifestStore> manifestStore,
                               std::shared_ptr<DatabaseFileRestoreOperator> fileOperator,
                               std::shared_ptr<DatabaseConnectionCoordinator> coordinator,
                               RestoreInterruption interruption = {});

    [[nodiscard]] QCoro::Task<RestoreICloudBackupOutcome>
    call(RestoreICloudBackupParams params) override;

private:
    struct Run;

    QCoro::Task<void> restore(Run &run);
    QCoro::Task<void> prepareCandidates(Run &run);
    QCoro::Task<void> swapFiles(Run &run);
    QCoro::Task<void> rollBack(Run &run);
    /// Throws when the hook stops the restore at this point (or throws itself).
    void passPoint(RestoreStage stage) const;

    std::shared_ptr<ICloudBackupRepository> m_repository;
    std::shared_ptr<LocalBackupManifestStore> m_manifestStore;
    std::shared_ptr<DatabaseFileRestoreOperator> m_files;
    std::shared_ptr<DatabaseConnectionCoordinator> m_coordinator;
    RestoreInterruption m_interruption;
};

/// Whether the manifest's sample store is the backup's (same checksum and size).
[[nodiscard]] bool hasSameAppliedDuckDb(const std::optional<ICloudBackupMetadata> &manifest,
                                        const ICloudBackupMetadata &backup);

} // namespace tavrolo::backups
