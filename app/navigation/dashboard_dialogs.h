#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace tavrolo::navigation {

/// The dashboard dialogs that the global "Rename dashboard" and "Delete dashboard" commands
/// open. The dashboard's screens fill it at the composition edge; without it registered the two
/// commands are not offered. Each dialog completes when it closes.
struct DashboardDialogs
{
    /// Asks for the dashboard's new name; onRename gets it only when it is new and not empty.
    std::function<QCoro::Task<void>(
        QWidget *context, QString currentName, std::function<void(const QString &)> onRename)>
        rename;
    /// Asks whether to delete the dashboard; onConfirm runs only when the user confirms.
    std::function<QCoro::Task<void>(QWidget *context, std::function<void()> onConfirm)>
        confirmDelete;
};

} // namespace tavrolo::navigation
