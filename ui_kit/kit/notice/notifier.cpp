/*
 * Looks up the target window anew for each notice and passes the message to the snackbar there;
 * without a window the message is not queued for later.
 */
#include "ui_kit/kit/notice/notifier.h"

#include "ui_kit/kit/notice/tavrolo_snackbar.h"

#include <QApplication>
#include <QWidget>

namespace tavrolo::kit {

QWidget *Notifier::targetWindow()
{
    if (QWidget *active = QApplication::activeWindow())
        return active;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            return window;
    }
    return nullptr;
}

void Notifier::show(const QString &message, SnackbarType type) const
{
    if (QWidget *window = targetWindow())
        showTavroloSnackbar(window, message, type);
}

} // namespace tavrolo::kit
