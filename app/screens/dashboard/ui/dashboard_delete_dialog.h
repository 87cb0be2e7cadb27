#pragma once

#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace tavrolo::dashboard {

/// Asks before a dashboard is deleted; onConfirm runs only when "Delete" is chosen. Completes
/// when the dialog closes.
class DashboardDeleteDialog final
{
public:
    static QCoro::Task<void> show(QWidget *context, std::function<void()> onConfirm);
};

} // namespace tavrolo::dashboard
