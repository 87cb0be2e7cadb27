#include "shell/manual_import_entry.h"

#include "runtime/service_registry.h"
#include "tavrolo_ui_library/kit/notice/notifier.h"
#include "tavrolo_ui_library/kit/notice/tavrolo_snackbar.h"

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
    return kit::SnackbarType::Info;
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
        if (const auto notifier = m_registry.tryFind<kit::Notifier>())
            notifier->show(notice.message, type);
        return;
    }
    QWidget *action =
        notice.actionLabel.isEmpty()
            ? nullptr
            : kit::buildTavroloSnackbarActionButton(notice.actionLabel, std::move(notice.onAction));
    kit::showTavroloSnackbar(target, notice.message, type, action);
}

} // namespace tavrolo::shell
