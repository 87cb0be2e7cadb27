/*
 * Runs the desktop restore of a backup, from finding the newest one to the success step. The entry
 * function hands over to the phone flow where that form applies; otherwise it opens a dialog
 * around the content widget and waits for its result. The content keeps its state in a restoring
 * flag and an optional error text, and one refresh method carries both to the widgets. Since the
 * dialog can go away during any wait, the restore checks that its widget still exists before
 * touching it.
 */
#include "screens/settings/ui/restore_backup_dialog.h"

#include "common/navigation_context.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"
#include "screens/settings/ui/restore_backup_dialog_mobile.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavrolo::settings_ui {

namespace {
// Used for both the content and the dialog around it, so that the two widths agree.
constexpr int dialogMaxWidth = 500;

// The icon is a character of the icon font, so the size goes to the font and the colour to the
// style sheet.
QLabel *iconLabel(kit::Icon icon, const QColor &color, int size, QWidget *parent)
{
    auto *label = new QLabel(icon.text(), parent);
    label->setFont(kit::iconFont(size));
    // The name with alpha keeps a translucent colour translucent.
    label->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(color.name(QColor::HexArgb)));
    label->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    return label;
}

// The backup's time in semi-bold, the device below it when known, the size dimmed.
QWidget *backupCard(const settings::UnifiedBackupMetadata &backup, QWidget *parent)
{
    // This local shares its name with the namespace; before `::` the name still means the
    // namespace.
    const auto &kit = kit::ThemeService::current().kit.colors;
    auto *card = new kit::SurfaceCard({kit.muted, kit.border, 8.0}, parent);
    card->setObjectName(QStringLiteral("restore-backup-card"));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    row->addWidget(iconLabel(kit::icons::save, kit.primary, 20, card), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(2);
    texts->addWidget(kit::makeStyledLabel(backup.formattedTimestamp(),
                                          {.pixelSize = 14, .weight = 600, .color = kit.foreground},
                                          card));
    if (backup.deviceName && !backup.deviceName->isEmpty())
        texts->addWidget(kit::makeStyledLabel(
            *backup.deviceName, {.pixelSize = 13, .color = kit.foreground}, card));
    texts->addWidget(kit::makeStyledLabel(
        backup.formattedSize(), {.pixelSize = 12, .color = kit.mutedForeground}, card));
    row->addLayout(texts, 1);
    return card;
}

// The error colour thinly over the dialog, a little stronger on dark.
QColor errorFill()
{
    const auto &tokens = kit::ThemeService::current();
    QColor fill = tokens.kit.colors.destructive;
    // The alpha runs from 0 to 1: 0.18 on dark, 0.08 otherwise.
    fill.setAlphaF(tokens.brightness() == kit::Brightness::Dark ? 0.18 : 0.08);
    return fill;
}

QString confirmationMessage(const settings::UnifiedBackupMetadata &backup)
{
    return QStringLiteral("Restore database from ") + backup.formattedTimestamp()
           + QStringLiteral("?\n\nThis will replace the current local database on this device. "
                            "The app will reload automatically afterward.");
}
} // namespace

QString backupLocationName(settings::BackupLocation location)
{
    return location == settings::BackupLocation::iCloud ? QStringLiteral("iCloud Drive")
                                                        : QStringLiteral("Unknown");
}

RestoreBackupDialogContent::RestoreBackupDialogContent(settings::UnifiedBackupMetadata backup,
                                                       RestoreFlowContext flow,
                                                       QWidget *parent)
    : QWidget(parent)
    , m_backup(std::move(backup))
    , m_flow(std::move(flow))
{
    setObjectName(QStringLiteral("restore-backup-dialog"));
    setMaximumWidth(dialogMaxWidth);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    build();
    // Without a registered theme service the colours stay as first built. With one, a theme change
    // replaces the whole body.
    if (const auto theme = kit::ThemeService::registered())
        connect(theme.get(), &kit::ThemeService::themeChanged, this, [this] { build(); });
}

void RestoreBackupDialogContent::build()
{
    // All the widget pointers set below point into this body, so they dangle from here until they
    // are assigned again. The first call deletes a null pointer, which does nothing.
    delete m_body;
    m_body = new QWidget(this);
    const auto &kit = kit::ThemeService::current().kit.colors;
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(backupCard(m_backup, m_body));

    // The error box is made on every build, even with no error, and `refresh` shows or hides it.
    m_errorBox = new kit::SurfaceCard({errorFill(), kit.destructive, 8.0}, m_body);
    m_errorBox->setObjectName(QStringLiteral("restore-backup-error"));
    auto *errorRow = new QHBoxLayout(m_errorBox);
    errorRow->setContentsMargins(12, 10, 12, 10);
    errorRow->setSpacing(8);
    errorRow->addWidget(
        iconLabel(kit::icons::info, kit.destructive, 16, m_errorBox), 0, Qt::AlignTop);
    m_errorText =
        kit::makeStyledLabel(QString(), {.pixelSize = 13, .color = kit.destructive}, m_errorBox);
    m_errorText->setObjectName(QStringLiteral("restore-backup-error-text"));
    errorRow->addWidget(m_errorText, 1);
    column->addWidget(m_errorBox);

    auto *actions = new QHBoxLayout();
    actions->setSpacing(8);
    actions->addStretch(1);
    m_cancel = new kit::TavroloOutlinedButton(
        QStringLiteral("Cancel"), [this] { kit::OverlayHost::finish(this); }, m_body);
    m_cancel->setObjectName(QStringLiteral("restore-backup-cancel"));
    actions->addWidget(m_cancel);
    m_restore = new kit::TavroloButton(
        QStringLiteral("Restore"),
        {.onPressed =
             [self = QPointer(this)] {
                 if (self)
                     runtime::fireAndForget(self->restore(), QStringLiteral("Backup restore"));
             }},
        m_body);
    m_restore->setObjectName(QStringLiteral("restore-backup-restore"));
    actions->addWidget(m_restore);
    m_spinner = new kit::TavroloSpinner(kit::TavroloSpinnerSize::Small, {}, {}, m_body);
    m_spinner->setObjectName(QStringLiteral("restore-backup-spinner"));
    actions->addWidget(m_spinner);
    column->addSpacing(4);
    column->addLayout(actions);
    m_column->addWidget(m_body);
    // The new widgets know nothing of a running restore or an earlier error. This call brings both
    // back, so a theme change in the middle of a restore keeps the spinner.
    refresh();
}

void RestoreBackupDialogContent::refresh()
{
    m_errorText->setText(m_restoreErrorMessage.value_or(QString()));
    // The test is for a message being set, not for its text: an empty message would still show the
    // box.
    m_errorBox->setVisible(m_restoreErrorMessage.has_value());
    m_cancel->setEnabled(!m_isRestoring);
    // The spinner takes the place of "Restore", so exactly one of the two is set visible.
    m_restore->setVisible(!m_isRestoring);
    m_spinner->setVisible(m_isRestoring);
}

QCoro::Task<void> RestoreBackupDialogContent::restore()
{
    if (m_isRestoring)
        co_return;
    // The coroutine may resume after the dialog was deleted; the members may be used after a wait
    // only if this is still set.
    const QPointer<RestoreBackupDialogContent> self(this);
    const auto confirmed = co_await kit::TavroloDialog::confirm(this,
                                                                QStringLiteral("Restore Backup"),
                                                                confirmationMessage(m_backup),
                                                                QStringLiteral("Restore"));
    // The restoring flag is tested again because it is set only after the answer: two presses
    // could each open a question, and the second "yes" has to stop here. Closing the question
    // without an answer counts as no.
    if (!self || confirmed != true || m_isRestoring)
        co_return;
    m_isRestoring = true;
    // Clears the error of an earlier attempt, so it doesn't stand beside the spinner.
    m_restoreErrorMessage.reset();
    refresh();
    // Local copies, because the members go with the dialog while the restore may still be running.
    const auto helper = m_flow.helper;
    const settings::UnifiedBackupMetadata backup = m_backup;
    std::optional<backups::RestoreICloudBackupOutcome> outcome;
    QString failure;
    // A thrown error leaves `outcome` empty and fills `failure`; a restore that ends with a
    // failure of its own fills `outcome` instead. The text shown later is made from both.
    try {
        auto restoring = helper->restoreBackup(backup);
        auto restored = co_await std::move(restoring);
        outcome.emplace(std::move(restored));
    } catch (...) {
        failure = runtime::errorMessage();
        logging::getLogger().error(QStringLiteral("Error restoring backup"), failure);
    }
    if (!self)
        co_return;
    // Success needs all three: nothing was thrown, the outcome holds a value, and that value says
    // the database was restored.
    if (outcome && *outcome && outcome->value().sqliteRestored) {
        // Copied before the dialog is finished, since `m_flow` belongs to the widget being closed.
        const RestoreFlowContext flow = m_flow;
        kit::OverlayHost::finish(this, true);
        runRestoreSuccess(flow, {QStringLiteral("Restore Complete"), QStringLiteral("Continue")});
        co_return;
    }
    // The dialog stays open with the reason, and clearing the flag brings "Restore" and "Cancel"
    // back for another attempt.
    m_restoreErrorMessage = restoreFailureText(outcome, backup, failure);
    m_isRestoring = false;
    refresh();
}

QCoro::Task<bool> showRestoreBackupDialog(settings::BackupLocation location,
                                          RestoreFlowContext flow)
{
    if (!flow.window)
        co_return false;
    // The phone flow looks up the backup itself, so the hand-over comes before the search below.
    if (kit::TavroloDialog::useNativePresentation(flow.window.data()))
        co_return co_await RestoreBackupDialogMobile::show(location, std::move(flow));
    const auto backup = co_await latestBackupToOffer(flow, location);
    if (!backup)
        co_return false;
    // Read before the next line moves `flow` into the content.
    QWidget *window = flow.window.data();
    auto *content = new RestoreBackupDialogContent(*backup, std::move(flow));
    // Only "Cancel" leaves: a restore under way must reach its restart.
    kit::TavroloDialogOptions<bool> options{
        .title = QStringLiteral("Restore from Backup"),
        .message = QStringLiteral("Restore the latest backup from ") + backupLocationName(location)
                   + QStringLiteral("."),
        .maxWidth = dialogMaxWidth,
        .barrierDismissible = false};
    const auto result =
        co_await kit::TavroloDialog::show<bool>(window, content, std::move(options));
    // "Cancel" finishes without a value, which is reported as false.
    co_return result.value_or(false);
}

} // namespace tavrolo::settings_ui
