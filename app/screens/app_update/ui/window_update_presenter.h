#pragma once

#include "app_update/update_presenter.h"

#include <QPointer>
#include <QWidget>

namespace tavrolo::app_update {

/// Shows the update service's offers, dialogs and errors in one window: the offer as a floating
/// notification, the dialogs in the window's overlay, errors as snackbars.
class WindowUpdatePresenter final : public UpdatePresenter
{
public:
    explicit WindowUpdatePresenter(QWidget *window);

    void showUpdateAvailable(const QString &version,
                             std::function<void()> updateNow,
                             std::function<void()> later) override;
    void dismissNotifications() override;
    void showProgress(AppUpdateService &service) override;
    void closeDialog() override;
    void showInstallerRunning() override;
    void showError(const QString &title, const QString &message) override;

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_dialog;
};

} // namespace tavrolo::app_update
