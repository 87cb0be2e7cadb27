#pragma once

#include <QPointer>
#include <qcoro/qcorotask.h>

#include <memory>

class QWidget;

namespace tavrolo::integrations {

class IntegrationInfoController;

/// Asks for the range of a manual sync, starting from the controller's manualSyncRange and
/// keeping every choice there, also when cancelled; Start sync hands the range to the
/// controller's startSync. `narrow` is the page's own form: a bottom sheet with the body's two
/// buttons instead of the dialog's actions.
QCoro::Task<void> showManualSyncDialog(QPointer<QWidget> context,
                                       std::shared_ptr<IntegrationInfoController> controller,
                                       bool narrow);

} // namespace tavrolo::integrations
