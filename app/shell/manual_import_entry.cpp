/*
 * Shows import notices as snackbars over a target widget, or passes them to the registered
 * notifier when there is no such widget. A notice with details but no action label gets a button
 * that opens the details in a dialog, run as a detached task. The page may disappear before the
 * notice arrives or the button is pressed, so it is held weakly throughout.
 */
#include "shell/manual_import_entry.h"

#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/notice/notifier.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"

#include <QLabel>
#include <QPointer>

namespace tavrolo::shell {

namespace {

kit::SnackbarType snackbarType(training::ImportNoticeKind kind)
{
    switch (kind) {
    case training::ImportNoticeKind::Success:
        return kit::SnackbarType::Success;
    case training::ImportNoticeKind::Error:
        return kit::SnackbarType::Error;
    case training::ImportNoticeKind::Info:
        break;
    }
    // Info and any value outside the enumeration end here; without a default label the compiler
    // can still warn about a kind the switch does not handle.
    return kit::SnackbarType::Info;
}

// What the decoder said about a file, selectable so that it can be copied into a report.
QCoro::Task<void> showImportDetails(QPointer<QWidget> context, QString details)
{
    if (!context)
        co_return;
    auto *text = new QLabel(details);
    text->setObjectName(QStringLiteral("import-notice-details"));
    // QLabel would otherwise guess the format and could render details that look like markup as
    // rich text.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setMinimumWidth(360);
    kit::TavroloDialogOptions<bool> options{
        .title = QStringLiteral("Details"),
        .actions = std::vector<kit::TavroloDialogAction<bool>>{
            {QStringLiteral("Close"), false, kit::TavroloDialogActionStyle::Cancel}}};
    (void)co_await kit::TavroloDialog::show<bool>(context.data(), text, options);
}

} // namespace

ToastImportNotices::ToastImportNotices(QWidget *context, runtime::ServiceRegistry &registry)
    : m_context(context)
    , m_registry(registry)
{}

void ToastImportNotices::show(training::ImportNotice notice)
{
    const auto type = snackbarType(notice.kind);
    QWidget *target = m_context ? m_context.data() : kit::Notifier::targetWindow();
    if (!target) {
        // This path passes on only the message and its type, so the action and details are left
        // out; with no notifier registered the notice is dropped.
        if (const auto notifier = m_registry.tryFind<kit::Notifier>())
            notifier->show(notice.message, type);
        return;
    }
    // A notice's own action takes precedence: when it has a label, its details get no button here.
    if (notice.actionLabel.isEmpty() && !notice.details.isEmpty()) {
        notice.actionLabel = QStringLiteral("Details");
        // The details are copied into the lambda because the notice is gone once this call
        // returns, while the button can be pressed later.
        notice.onAction = [context = QPointer<QWidget>(target), details = notice.details] {
            runtime::fireAndForget(showImportDetails(context, details),
                                   QStringLiteral("Import details"));
        };
    }
    QWidget *action =
        notice.actionLabel.isEmpty()
            ? nullptr
            : kit::buildTavroloSnackbarActionButton(notice.actionLabel, std::move(notice.onAction));
    kit::showTavroloSnackbar(target, notice.message, type, action);
}

} // namespace tavrolo::shell
