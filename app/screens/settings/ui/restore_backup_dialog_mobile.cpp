/*
 * Runs the phone form of the restore as a chain of dialogs: an offer with the newest backup, a
 * progress dialog during the restore, then the success step or a message with the reason. No
 * widget keeps the state; it lives in the locals of one coroutine. The window may go away during a
 * wait, so it is held through guarded pointers and checked after the offer and before the final
 * message.
 */
#include "screens/settings/ui/restore_backup_dialog_mobile.h"

#include "features/settings/backup_restore_helper.h"
#include "features/user_themes/tavrolo_theme_provider.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>

namespace tavrolo::settings_ui {

namespace {
using Style = kit::TavroloDialogActionStyle;

const QString replaceWarning = QStringLiteral(
    "This will replace the current local database on this device. The app will reload "
    "automatically afterward.");

// The spinner beside "Restoring backup...", in a dialog that only the flow closes.
QWidget *progressBody()
{
    const auto &app = kit::ThemeService::current().app;
    // Made without a parent; it is handed to the dialog that shows it.
    auto *body = new QWidget();
    body->setObjectName(QStringLiteral("restore-backup-progress"));
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(24, 24, 24, 24);
    row->setSpacing(16);
    row->addWidget(new kit::TavroloSpinner(kit::TavroloSpinnerSize::Medium, {}, {}, body));
    row->addWidget(kit::makeStyledLabel(QStringLiteral("Restoring backup..."),
                                        app.text.bodyMedium.withColor(app.scheme.onSurface),
                                        body,
                                        true),
                   1);
    return body;
}

// Takes its arguments by value: a coroutine's reference parameters could outlive what they refer
// to while it waits.
QCoro::Task<void> showOutcome(QPointer<QWidget> window, QString title, QString message)
{
    if (!window)
        co_return;
    std::vector<kit::TavroloDialogAction<bool>> actions{
        {QStringLiteral("OK"), true, Style::Primary}};
    co_await kit::TavroloDialog::alert<bool>(window.data(), title, message, std::move(actions));
}
} // namespace

QString RestoreBackupDialogMobile::backupTitle(const settings::UnifiedBackupMetadata &backup)
{
    // With no theme provider the default date format is used.
    const auto theme = user_themes::TavroloThemeProvider::of();
    const QString date = theme ? theme->dateFormat
                               : QString::fromLatin1(user_themes::TavroloTheme::defaultDateFormat);
    // The time is added in 24-hour form: a date format of dd.MM.yyyy becomes dd.MM.yyyy HH:mm.
    return backup.timestamp.toQDateTime().toString(date + QStringLiteral(" HH:mm"));
}

// A device named "Phone" and a size text of "12 MB" give "Phone • 12 MB"; with a missing or empty
// name the size stands alone, without the dot.
QString RestoreBackupDialogMobile::backupSubtitle(const settings::UnifiedBackupMetadata &backup)
{
    QStringList parts;
    if (backup.deviceName && !backup.deviceName->isEmpty())
        parts << *backup.deviceName;
    parts << backup.formattedSize();
    return parts.join(QStringLiteral(" • "));
}

QCoro::Task<bool> RestoreBackupDialogMobile::show(settings::BackupLocation location,
                                                  RestoreFlowContext flow)
{
    const auto helper = flow.helper;
    const auto backup = co_await latestBackupToOffer(flow, location);
    if (!backup)
        co_return false;
    const QString offer = QStringLiteral("Restore the latest backup?\n\n") + backupTitle(*backup)
                          + QStringLiteral("\n") + backupSubtitle(*backup) + QStringLiteral("\n\n")
                          + replaceWarning;
    std::vector<kit::TavroloDialogAction<bool>> choices{
        {QStringLiteral("Cancel"), false, Style::Cancel},
        {QStringLiteral("Restore"), true, Style::Primary}};
    const auto accepted = co_await kit::TavroloDialog::alert<bool>(
        flow.window.data(), QStringLiteral("Restore from backup"), offer, std::move(choices));
    // Anything but "Restore" ends the flow, a closed dialog included. The flow is checked too, as
    // it may have gone while the question was open.
    if (accepted != true || flow.isGone())
        co_return false;

    // Guarded, because the dialog may delete its body before the restore ends.
    QPointer<QWidget> progress = progressBody();
    kit::TavroloDialogOptions<bool> modal{.barrierDismissible = false};
    // The task is kept rather than awaited here: it opens the dialog at once, and the restore
    // below runs while it is up. Awaiting it now would wait for a dialog that the code further
    // down has to close.
    auto progressShown =
        kit::TavroloDialog::show<bool>(flow.window.data(), progress.data(), std::move(modal));
    std::optional<backups::RestoreICloudBackupOutcome> outcome;
    QString failure;
    // After this block either `outcome` is set or an exception was caught and its message is in
    // `failure`.
    try {
        auto restoring = helper->restoreBackup(*backup);
        auto restored = co_await std::move(restoring);
        outcome.emplace(std::move(restored));
    } catch (...) {
        failure = runtime::errorMessage();
        logging::getLogger().error(QStringLiteral("Error restoring backup"), failure);
    }
    if (progress)
        kit::OverlayHost::finish(progress.data(), true);
    // Waits until the progress dialog has ended, so that what follows doesn't come up while it is
    // still open.
    co_await std::move(progressShown);

    // An outcome alone isn't enough: it also has to hold a value that reports the database as
    // restored.
    if (outcome && *outcome && outcome->value().sqliteRestored) {
        runRestoreSuccess(flow, {QStringLiteral("Restore complete"), QStringLiteral("Continue")});
        co_return true;
    }
    const QString text = restoreFailureText(outcome, *backup, failure);
    // The title tells the two failures apart: "Restore failed" when the helper returned an outcome
    // without a restored database, "Error" when it threw.
    if (outcome)
        co_await showOutcome(flow.window, QStringLiteral("Restore failed"), text);
    else
        co_await showOutcome(flow.window, QStringLiteral("Error"), text);
    co_return false;
}

} // namespace tavrolo::settings_ui
