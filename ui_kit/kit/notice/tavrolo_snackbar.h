#pragma once

#include "ui_kit/kit/notice/snackbar_rules.h"

#include <functional>

class QWidget;

namespace tavrolo::kit {

/// Shows a toast in the context's window: the trimmed message (nothing when it is blank) with
/// the action beside it, or the type's dismiss button when there is none. Takes the action.
void showTavroloSnackbar(QWidget *context,
                         const QString &message,
                         SnackbarType type,
                         QWidget *action = nullptr);
void showTavroloErrorSnackbar(QWidget *context, const QString &message, QWidget *action = nullptr);
void showTavroloSuccessSnackbar(QWidget *context, const QString &message);
void showTavroloInfoSnackbar(QWidget *context, const QString &message);

/// Hides the toast of the context's window.
void hideTavroloSnackbar(QWidget *context);

/// A primary button that runs `onPressed` and then hides the toast it sits in.
[[nodiscard]] QWidget *buildTavroloSnackbarActionButton(const QString &label,
                                                        std::function<void()> onPressed);

/// The default action: a primary button with the dismiss label that hides the toast.
[[nodiscard]] QWidget *buildTavroloSnackbarDismissAction(const QWidget *context, SnackbarType type);

} // namespace tavrolo::kit
