#pragma once

#include "features/settings/settings_model.h"
#include "screens/settings/ui/restore_flow.h"

#include <qcoro/qcorotask.h>

namespace tavrolo::settings {
struct UnifiedBackupMetadata;
}

namespace tavrolo::settings_ui {

/// The phone-size restore flow in alerts: the offer with the newest backup, a progress alert
/// while it is restored, and the outcome.
class RestoreBackupDialogMobile final
{
public:
    /// True after a restore; false when there was no backup, the user declined, the screen
    /// went, or the restore failed (told in an alert).
    static QCoro::Task<bool> show(settings::BackupLocation location, RestoreFlowContext flow);

    /// The backup's time in the theme's date format followed by " HH:mm".
    [[nodiscard]] static QString backupTitle(const settings::UnifiedBackupMetadata &backup);
    /// The device name when known and the size, joined by " • ".
    [[nodiscard]] static QString backupSubtitle(const settings::UnifiedBackupMetadata &backup);
};

} // namespace tavrolo::settings_ui
