#pragma once

#include "features/settings/backup_restore_helper.h"
#include "runtime/runtime_fwd.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavrolo::common {
class NavigationContext;
}

namespace tavrolo::settings_ui {

/// Where a restore flow shows itself and what it restores with.
struct RestoreFlowContext
{
    /// Its overlay holds the dialogs.
    QPointer<QWidget> window;
    /// The snackbars and, after a restore, the soft restart; none: no restart can happen.
    std::shared_ptr<common::NavigationContext> navigation;
    std::shared_ptr<settings::BackupRestoreHelper> helper;
    /// Null: the shared clock.
    std::shared_ptr<runtime::Clock> clock;

    /// The screen that asked has gone: nothing more is shown.
    [[nodiscard]] bool isGone() const;
};

/// The texts of the alert that follows a restore; the phone's reads in sentence case.
struct RestoreCompleteTexts
{
    QString title;
    QString continueLabel;
};

/// After a restore: the soft restart back to the backup settings, run by the alert's button or
/// 3 s later, whichever comes first. The alert cannot be dismissed otherwise.
void runRestoreSuccess(const RestoreFlowContext &flow, RestoreCompleteTexts texts);

/// The location's newest backup; none when the screen went meanwhile, or, after the info
/// snackbar "No Backups Found: No backups are available for restore.", when there is none.
QCoro::Task<std::optional<settings::UnifiedBackupMetadata>>
latestBackupToOffer(RestoreFlowContext flow, settings::BackupLocation location);

/// What a flow shows of a restore that did not happen: the refusal in the user's words, "Failed
/// to restore backup. Please try again." for a restore that replaced nothing without a refusal,
/// or, without an outcome (the backup was gone, `failure` says how), "Error restoring backup: "
/// and that.
[[nodiscard]] QString
restoreFailureText(const std::optional<backups::RestoreICloudBackupOutcome> &outcome,
                   const settings::UnifiedBackupMetadata &backup,
                   const QString &failure);

} // namespace tavrolo::settings_ui
