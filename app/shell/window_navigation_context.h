#pragma once

#include "common/navigation_context.h"

#include <QPointer>
#include <QWidget>

namespace tavrolo::shell {

/// The navigation context of one window's root view: its width, whether it is shown, and its
/// snackbars.
class WindowNavigationContext final : public common::NavigationContext
{
public:
    explicit WindowNavigationContext(QWidget *root);

    [[nodiscard]] bool isMounted() const override;
    [[nodiscard]] double logicalWidth() const override;
    QCoro::Task<void> showErrorSnackbar(QString title, QString message) override;
    QCoro::Task<void> showSuccessSnackbar(QString title, QString message) override;
    QCoro::Task<void> showInfoSnackbar(QString title, QString message) override;
    QCoro::Task<void> softRestart(AppRestartReturnTo returnTo) override;

    /// The root view dialogs open over; null once it is gone.
    [[nodiscard]] QWidget *root() const { return m_root.data(); }

private:
    QPointer<QWidget> m_root;
};

} // namespace tavrolo::shell
