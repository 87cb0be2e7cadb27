#pragma once

#include "features/settings/backup_restore_helper.h"
#include "screens/settings/ui/restore_flow.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace tavrolo::kit {
class TavroloButton;
class TavroloOutlinedButton;
class TavroloSpinner;
} // namespace tavrolo::kit

namespace tavrolo::settings_ui {

/// The desktop dialog's body: the backup to restore, the error of a failed attempt, and
/// "Cancel" and "Restore". A restore closes the dialog with true and runs the success step.
class RestoreBackupDialogContent final : public QWidget
{
    Q_OBJECT

public:
    RestoreBackupDialogContent(settings::UnifiedBackupMetadata backup,
                               RestoreFlowContext flow,
                               QWidget *parent = nullptr);

    [[nodiscard]] bool isRestoring() const { return m_isRestoring; }

    [[nodiscard]] const std::optional<QString> &restoreErrorMessage() const
    {
        return m_restoreErrorMessage;
    }

    /// "Restore": asks first, then restores; a failure stays in the dialog.
    QCoro::Task<void> restore();

private:
    /// Builds the body anew in the colours of the theme in effect.
    void build();
    void refresh();

    settings::UnifiedBackupMetadata m_backup;
    RestoreFlowContext m_flow;
    bool m_isRestoring = false;
    std::optional<QString> m_restoreErrorMessage;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_body = nullptr;
    QWidget *m_errorBox = nullptr;
    QLabel *m_errorText = nullptr;
    kit::TavroloOutlinedButton *m_cancel = nullptr;
    kit::TavroloButton *m_restore = nullptr;
    kit::TavroloSpinner *m_spinner = nullptr;
};

/// "iCloud Drive" for the cloud drive, "Unknown" otherwise.
[[nodiscard]] QString backupLocationName(settings::BackupLocation location);

/// The desktop entry: the restore dialog over the location's newest backup, or the
/// "No Backups Found" snackbar. Hands over to the phone flow where dialogs take the phone
/// forms. True after a restore.
QCoro::Task<bool> showRestoreBackupDialog(settings::BackupLocation location,
                                          RestoreFlowContext flow);

} // namespace tavrolo::settings_ui
