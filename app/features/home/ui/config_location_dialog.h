#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;

namespace tavrolo::home {

/// The dashboard configuration file of the application folder, with the platform's separators.
[[nodiscard]] QString dashboardConfigurationPath(const QString &appDirectory);

/// Shows where the dashboard configuration lives, with "Copy path" and "Open in explorer" (the
/// file shown in the file manager, or the folder when the file is not there yet).
QCoro::Task<void> showConfigLocationDialog(QWidget *context, QString appDirectory);

} // namespace tavrolo::home
