#pragma once

#include "runtime/runtime_fwd.h"
#include "runtime/rx.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavrolo::http {
class HttpClient;
}

namespace tavrolo::platform {
class PreferencesStore;
}

namespace tavrolo::app_update {

class UpdateInstaller;
class UpdatePresenter;

/// What one update check found, for a caller that tells the user.
struct UpdateCheckResult
{
    enum class Outcome {
        /// The installed version is the latest (or the backend names none).
        UpToDate,
        /// A newer version is offered; its notification is shown.
        UpdateAvailable,
        /// The backend could not be reached.
        NoConnection,
        /// The backend answered something that is no version document.
        Failed,
        /// Another check was under way.
        AlreadyChecking,
        /// The user answered "Later": no checks until the next start.
        Paused,
    };

    Outcome outcome = Outcome::UpToDate;
    /// The newer version, with UpdateAvailable.
    QString version{};
    /// Why the check failed, with NoConnection and Failed.
    QString reason{};
};

/// Keeps the installed application up to date from the backend: checks 5 s after start and
/// hourly, offers a newer version, downloads its installer and starts it once its signature is
/// trusted. The main window makes one before its view tree exists; it lives through soft
/// restarts with the backend client it was given.
class AppUpdateService final : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        /// Null: the registered preferences at each use (none registered: checks stay on).
        std::shared_ptr<platform::PreferencesStore> preferences;
        /// Null: the system's.
        std::shared_ptr<UpdateInstaller> installer;
        /// Null: the shared clock.
        std::shared_ptr<runtime::Clock> clock;
        /// Null: the running application's version.
        std::function<QString()> currentVersion;
    };

    explicit AppUpdateService(std::shared_ptr<http::HttpClient> client, Options options = {});
    ~AppUpdateService() override;

    [[nodiscard]] const std::shared_ptr<http::HttpClient> &client() const { return m_client; }

    /// Set by the window once its views exist; without one nothing is shown.
    void setPresenter(std::shared_ptr<UpdatePresenter> presenter);

    /// Schedules the checks once per service; a soft restart's second call does nothing.
    void init();

    void scheduleUpdateChecks();
    void setAutoCheckEnabled(bool enabled);
    /// One check. Never fails its caller: failures are logged (an unreachable backend as a
    /// warning) and given in the result.
    QCoro::Task<UpdateCheckResult> checkForUpdates();
    /// Downloads the installer at url, verifies it and starts it.
    QCoro::Task<void> downloadAndInstall(QUrl url);
    /// The progress dialog's "Cancel".
    void cancelDownload();
    /// "Later": no more checks until the next start.
    void stopChecks();

    /// The received bytes and the total (-1 when unknown).
    void reportProgress(qint64 received, qint64 total);

    [[nodiscard]] bool updateChecksActive() const { return m_checksActive; }

    [[nodiscard]] bool hasHourlyTimer() const { return m_hourlyTimer.has_value(); }

    runtime::Rx<bool> isChecking{false};
    runtime::Rx<bool> isDownloading{false};
    runtime::Rx<double> downloadProgress{0.0};
    runtime::Rx<QString> downloadStatus;

private:
    struct Download;
    [[nodiscard]] bool autoCheckEnabled() const;
    void armHourlyTimer();
    void cancelHourlyTimer();
    void runCheck();
    void showUpdate(const QString &version, const QUrl &url);
    void resetDownload();

    std::shared_ptr<http::HttpClient> m_client;
    Options m_options;
    std::shared_ptr<runtime::Clock> m_clock;
    std::shared_ptr<UpdatePresenter> m_presenter;
    std::optional<int> m_hourlyTimer;
    bool m_checksActive = true;
    bool m_initialized = false;
    std::shared_ptr<Download> m_download;
};

} // namespace tavrolo::app_update
