#pragma once

#include <QString>

#include <functional>

namespace tavrolo::app_update {

class AppUpdateService;

/// What the update service shows; the window's views implement it. Every call runs on the UI
/// thread.
class UpdatePresenter
{
public:
    virtual ~UpdatePresenter() = default;

    /// The floating notification offering the version, with "Update Now" and "Later".
    virtual void showUpdateAvailable(const QString &version,
                                     std::function<void()> updateNow,
                                     std::function<void()> later) = 0;
    virtual void dismissNotifications() = 0;
    /// The progress dialog over the service's download values.
    virtual void showProgress(AppUpdateService &service) = 0;
    /// Closes the progress or the ready dialog when one is open.
    virtual void closeDialog() = 0;
    virtual void showInstallerRunning() = 0;
    virtual void showError(const QString &title, const QString &message) = 0;
};

} // namespace tavrolo::app_update
