/*
 * Awaits a destructive confirmation dialog and calls onConfirm once the dialog has answered true;
 * with another answer the coroutine ends without calling it.
 */
#include "screens/dashboard/ui/dashboard_delete_dialog.h"

#include "ui_kit/kit/dialog/tavrolo_dialog.h"

namespace tavrolo::dashboard {

QCoro::Task<void> DashboardDeleteDialog::show(QWidget *context, std::function<void()> onConfirm)
{
    auto task = kit::TavroloDialog::confirmDestructive(
        context,
        QStringLiteral("Delete Dashboard"),
        QStringLiteral(
            "Are you sure you want to delete this dashboard? This action cannot be undone."));
    if (co_await std::move(task) == true) {
        onConfirm();
    }
}

} // namespace tavrolo::dashboard
