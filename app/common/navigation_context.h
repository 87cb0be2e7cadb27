#pragma once

#include "common/app_restart_return_to.h"

#include <QString>
#include <qcoro/qcorotask.h>

namespace tavrolo::common {

/// The application's root view as controllers reach it: its window size and its error, success
/// and info snackbars.
/// The window that shows the navigation shell registers it in the service registry; before
/// its first frame there is none, and controllers then show nothing.
class NavigationContext
{
public:
    virtual ~NavigationContext() = default;

    /// Whether the root view is still shown.
    [[nodiscard]] virtual bool isMounted() const = 0;
    /// The window's logical width.
    [[nodiscard]] virtual double logicalWidth() const = 0;
    /// Shows an error snackbar of title and message joined by the kit's snackbar formatter;
    /// completes when it is shown.
    virtual QCoro::Task<void> showErrorSnackbar(QString title, QString message) = 0;
    /// The same for a success snackbar.
    virtual QCoro::Task<void> showSuccessSnackbar(QString title, QString message) = 0;
    /// The same for an info snackbar.
    virtual QCoro::Task<void> showInfoSnackbar(QString title, QString message) = 0;

    /// Rebuilds the application in its window after its data files were replaced, then takes
    /// the user where `returnTo` says. A context without an application to restart does
    /// nothing.
    virtual QCoro::Task<void> softRestart(AppRestartReturnTo returnTo)
    {
        static_cast<void>(returnTo);
        co_return;
    }
};

} // namespace tavrolo::common
