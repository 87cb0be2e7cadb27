/*
 * Turns a message and its type into a toast of the context's window. The typed helpers go through
 * showTavroloSnackbar, which trims the text, picks the accent from the current theme and passes
 * both on to the window's Toaster. The buttons built here end in hideTavroloSnackbar, which finds
 * the same Toaster through the window the button sits in.
 */
#include "ui_kit/kit/notice/tavrolo_snackbar.h"

#include "ui_kit/kit/notice/toaster.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QPointer>

namespace tavrolo::kit {

void showTavroloSnackbar(QWidget *context,
                         const QString &message,
                         SnackbarType type,
                         QWidget *action)
{
    const QString text = message.trimmed();
    // The action belongs to this function from the call on, so it is deleted even when nothing is
    // shown; a message of blanks only ends here.
    if (!context || text.isEmpty()) {
        delete action;
        return;
    }
    if (!action)
        action = buildTavroloSnackbarDismissAction(context, type);
    Toaster::of(context)->showToast(text, snackbarAccent(type, ThemeService::current()), action);
}

void showTavroloErrorSnackbar(QWidget *context, const QString &message, QWidget *action)
{
    showTavroloSnackbar(context, message, SnackbarType::Error, action);
}

void showTavroloSuccessSnackbar(QWidget *context, const QString &message)
{
    showTavroloSnackbar(context, message, SnackbarType::Success);
}

void showTavroloInfoSnackbar(QWidget *context, const QString &message)
{
    showTavroloSnackbar(context, message, SnackbarType::Info);
}

void hideTavroloSnackbar(QWidget *context)
{
    if (context)
        Toaster::of(context)->hideToast();
}

QWidget *buildTavroloSnackbarActionButton(const QString &label, std::function<void()> onPressed)
{
    // The press handler is built before the button it refers to, so it captures a shared cell that
    // is filled afterwards. The QPointer in it reads null once the button is destroyed.
    auto button = std::make_shared<QPointer<QWidget>>();
    auto *widget =
        new TavroloButton(label, {.onPressed = [button, onPressed = std::move(onPressed)] {
                              // The callback may close the window: the button is looked at again
                              // after it.
                              const QPointer<QWidget> self = *button;
                              // Empty for the dismiss action, which only hides the toast.
                              if (onPressed)
                                  onPressed();
                              if (self)
                                  hideTavroloSnackbar(self);
                          }});
    widget->setObjectName(QStringLiteral("toast-action"));
    *button = widget;
    return widget;
}

QWidget *buildTavroloSnackbarDismissAction(const QWidget *context, SnackbarType type)
{
    return buildTavroloSnackbarActionButton(resolveTavroloSnackbarDismissLabel(context, type), {});
}

} // namespace tavrolo::kit
