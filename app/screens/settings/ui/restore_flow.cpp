/*
 * Holds the steps the phone and desktop restore flows share: finding the backup to offer, wording
 * a failure, and announcing a success before the restart. The steps are free functions that take
 * their state from a RestoreFlowContext, and after a suspension they look again at whether the
 * screen still exists.
 */
#include "screens/settings/ui/restore_flow.h"

#include "common/navigation_context.h"
#include "features/settings/restore_restart.h"
#include "runtime/tasks.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"

namespace tavrolo::settings_ui {

namespace {
const QString restoredMessage = QStringLiteral(
    "Database has been restored. The app will reload automatically to apply the restored data.");

// The restart is held by value: it runs when the alert closes however that happens.
QCoro::Task<void> showRestoreComplete(QPointer<QWidget> window,
                                      std::shared_ptr<settings::RestoreRestart> restart,
                                      RestoreCompleteTexts texts)
{
    // A window that is already gone costs the user the message but not the restart, as run() below
    // is reached either way.
    if (window) {
        std::vector<kit::TavroloDialogAction<bool>> actions{
            {texts.continueLabel, true, kit::TavroloDialogActionStyle::Primary}};
        co_await kit::TavroloDialog::alert<bool>(
            window.data(), texts.title, restoredMessage, std::move(actions), false);
    }
    restart->run();
}
} // namespace

bool RestoreFlowContext::isGone() const
{
    // A flow without navigation is judged by its window alone.
    return !window || (navigation && !navigation->isMounted());
}

void runRestoreSuccess(const RestoreFlowContext &flow, RestoreCompleteTexts texts)
{
    // Without a context only the timer runs it, and it can but warn.
    auto restart = settings::RestoreRestart::start(flow.navigation, flow.clock);
    if (!flow.navigation)
        return;
    runtime::fireAndForget(showRestoreComplete(flow.window, std::move(restart), std::move(texts)),
                           QStringLiteral("Restore complete alert"));
}

QCoro::Task<std::optional<settings::UnifiedBackupMetadata>>
latestBackupToOffer(RestoreFlowContext flow, settings::BackupLocation location)
{
    // No co_await inside a conditional expression: g++ 12 frees its result twice.
    std::optional<settings::UnifiedBackupMetadata> backup;
    // The local copy keeps the helper alive across the await. Without a helper the backup stays
    // empty and counts as none found.
    if (const auto helper = flow.helper)
        backup = co_await helper->getLatestBackup(location);
    // Checked before the snackbar, since the screen may have closed during the lookup.
    if (flow.isGone())
        co_return std::nullopt;
    if (!backup && flow.navigation)
        co_await flow.navigation->showInfoSnackbar(
            QStringLiteral("No Backups Found"),
            QStringLiteral("No backups are available for restore."));
    co_return backup;
}

QString restoreFailureText(const std::optional<backups::RestoreICloudBackupOutcome> &outcome,
                           const settings::UnifiedBackupMetadata &backup,
                           const QString &failure)
{
    // Two levels are told apart: an empty optional means the restore gave no outcome, while a set
    // one holds either a value or a refusal. The value case must return before error() is read at
    // the end.
    if (!outcome)
        return QStringLiteral("Error restoring backup: ") + failure;
    if (*outcome)
        return QStringLiteral("Failed to restore backup. Please try again.");
    return settings::restoreRefusalMessage(outcome->error(), backup.timestamp);
}

} // namespace tavrolo::settings_ui
