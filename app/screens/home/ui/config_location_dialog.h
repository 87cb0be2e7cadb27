#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;

namespace tavrolo::home {

/// Shows the file that stores the dashboards, with "Copy path" and, when the system can open its
/// folder, "Open in explorer" (the folder in the file manager; a failed start says so).
QCoro::Task<void> showConfigLocationDialog(QWidget *context, QString storedFile);

} // namespace tavrolo::home
