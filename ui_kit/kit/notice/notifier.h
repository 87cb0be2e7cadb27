#pragma once

#include "ui_kit/kit/notice/snackbar_rules.h"

namespace tavrolo::kit {

/// Notices for callers that have no window of their own (services, background tasks), kept in
/// the service registry: shown as a toast in the active window, else in the first visible one;
/// dropped when no window is shown.
class Notifier final
{
public:
    /// The window a notice goes to, or null.
    [[nodiscard]] static QWidget *targetWindow();

    void show(const QString &message, SnackbarType type) const;

    void showError(const QString &message) const { show(message, SnackbarType::Error); }

    void showSuccess(const QString &message) const { show(message, SnackbarType::Success); }

    void showInfo(const QString &message) const { show(message, SnackbarType::Info); }
};

} // namespace tavrolo::kit
