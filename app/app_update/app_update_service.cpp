#include "app_update/app_update_service.h"

#include "app_update/app_update_preferences.h"
#include "app_update/update_installer.h"
#include "app_update/update_presenter.h"
#include "app_update/update_rules.h"
#include "http/http_cancel_token.h"
#include "http/http_client.h"
#include "l10n/l10n.h"
#include "logging/log_manager.h"
#include "platform/preferences_store.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"

#include <QPointer>
#include <QSaveFile>
#include <QTemporaryDir>

#include <stdexcept>

namespace tavrolo::app_update {
namespace {

constexpr runtime::Milliseconds firstCheckDelay{5000};
constexpr runtime::Milliseconds checkInterval{3600 * 1000};

enum class DownloadFailure { Cancelled, TimedOut, Connection, Other };

struct DownloadError : std::runtime_error
{
    DownloadError(DownloadFailure failure, const QString &message)
        : std::runtime_error(message.toStdString())
        , failure(failure)
    {}

    DownloadFailure failure;
};

QString failureMessage(DownloadFailure failure)
{
    switch (failure) {
    case DownloadFailure::Cancelled:
        return l10n::L10n::pick(u"Download cancelled.", u"Lataus peruttiin.");
    case DownloadFailure::TimedOut:
        return l10n::L10n::pick(u"Download timed out. Please check your internet connection.",
                                u"Lataus aikakatkaistiin. Tarkista internetyhteytesi.");
    case DownloadFailure::Connection:
        return l10n::L10n::pick(u"Connection error. Please check your internet connection.",
                                u"Yhteysvirhe. Tarkista internetyhteytesi.");
    case DownloadFailure::Other:
        break;
    }
    return l10n::L10n::pick(u"Failed to download update. Please try again later.",
                            u"Päivityksen lataus epäonnistui. Yritä myöhemmin uudelleen.");
}

DownloadFailure failureOf(http::HttpErrorKind kind)
{
    switch (kind) {
    case http::HttpErrorKind::Cancelled:
        return DownloadFailure::Cancelled;
    case http::HttpErrorKind::ConnectionTimeout:
    case http::HttpErrorKind::ReceiveTimeout:
        return DownloadFailure::TimedOut;
    case http::HttpErrorKind::ConnectionError:
        return DownloadFailure::Connection;
    default:
        return DownloadFailure::Other;
    }
}

} // namespace

/// The running download: its cancel flag outlives the service's reset.
struct AppUpdateService::Download
{
    std::shared_ptr<http::HttpCancelToken> token = std::make_shared<http::HttpCancelToken>();

    void cancel() { token->cancel(); }

    [[nodiscard]] bool cancelled() const { return token->isCancelled(); }
};

AppUpdateService::AppUpdateService(std::shared_ptr<http::HttpClient> client, Options options)
    : m_client(std::move(client))
    , m_options(std::move(options))
    , m_clock(m_options.clock ? m_options.clock : runtime::Clock::shared())
{
    if (!m_options.installer)
        m_options.installer = std::make_shared<SystemUpdateInstaller>();
    if (!m_options.currentVersion)
        m_options.currentVersion = runningAppVersion;
}

AppUpdateService::~AppUpdateService()
{
    cancelHourlyTimer();
    if (m_download)
        m_download->cancel();
}

void AppUpdateService::setPresenter(std::shared_ptr<UpdatePresenter> presenter)
{
    m_presenter = std::move(presenter);
}

void AppUpdateService::init()
{
    if (m_initialized)
        return;
    m_initialized = true;
    scheduleUpdateChecks();
}

bool AppUpdateService::autoCheckEnabled() const
{
    auto preferences =
        m_options.preferences
            ? m_options.preferences
            : runtime::ServiceRegistry::instance().tryFind<platform::PreferencesStore>();
    return !preferences || AppUpdatePreferences::isAutoCheckEnabled(*preferences);
}

void AppUpdateService::scheduleUpdateChecks()
{
    if (!autoCheckEnabled())
        return;
    QPointer<AppUpdateService> self(this);
    m_clock->startTimer(firstCheckDelay, [self] {
        if (self)
            self->runCheck();
    });
    cancelHourlyTimer();
    armHourlyTimer();
}

void AppUpdateService::armHourlyTimer()
{
    QPointer<AppUpdateService> self(this);
    m_hourlyTimer = m_clock->startTimer(checkInterval, [self] {
        if (!self)
            return;
        self->armHourlyTimer();
        self->runCheck();
    });
}

void AppUpdateService::cancelHourlyTimer()
{
    if (m_hourlyTimer)
        m_clock->cancelTimer(*m_hourlyTimer);
    m_hourlyTimer.reset();
}

void AppUpdateService::setAutoCheckEnabled(bool enabled)
{
    auto preferences =
        m_options.preferences
            ? m_options.preferences
            : runtime::ServiceRegistry::instance().tryFind<platform::PreferencesStore>();
    if (preferences)
        AppUpdatePreferences::setAutoCheckEnabled(*preferences, enabled);
    if (enabled) {
        scheduleUpdateChecks();
        return;
    }
    cancelHourlyTimer();
    logging::LogManager::instance().logger().debug(
        QStringLiteral("Auto-update checking disabled, timer cancelled"));
}

void AppUpdateService::runCheck()
{
    // The automatic checks tell nobody: their outcome is in the log.
    [](QCoro::Task<UpdateCheckResult> task) -> QCoro::Task<void> {
        (void)co_await std::move(task);
    }(checkForUpdates());
}

void AppUpdateService::stopChecks()
{
    m_checksActive = false;
}

namespace {
// Nothing answered: offline, a name that does not resolve, a refused or timed-out connection.
bool meansNoConnection(http::HttpErrorKind kind)
{
    switch (kind) {
    case http::HttpErrorKind::ConnectionError:
    case http::HttpErrorKind::ConnectionTimeout:
    case http::HttpErrorKind::SendTimeout:
    case http::HttpErrorKind::ReceiveTimeout:
        return true;
    default:
        return false;
    }
}
} // namespace

QCoro::Task<UpdateCheckResult> AppUpdateService::checkForUpdates()
{
    using Outcome = UpdateCheckResult::Outcome;
    if (!m_checksActive)
        co_return UpdateCheckResult{.outcome = Outcome::Paused};
    if (isChecking())
        co_return UpdateCheckResult{.outcome = Outcome::AlreadyChecking};
    isChecking.set(true);
    QPointer<AppUpdateService> self(this);
    const auto client = m_client;
    auto &log = logging::LogManager::instance();
    UpdateCheckResult checked;
    try {
        const QString current = m_options.currentVersion();
        log.logger().debug(QStringLiteral("Current version: ") + current);
        const http::HttpResult result =
            co_await client->get(QStringLiteral("/latest-app-versions"));
        if (!self)
            co_return checked;
        if (const auto error = result.errorOrNull(); error && meansNoConnection(error->kind)) {
            // Being offline is no fault of the application: the next check tries again.
            log.logger().warning(QStringLiteral("Could not check for updates: no connection (")
                                 + error->message + QLatin1Char(')'));
            checked = {.outcome = Outcome::NoConnection, .reason = error->message};
        } else {
            if (!result.isSuccess())
                throw std::runtime_error(result.errorOrNull()->message.toStdString());
            const nlohmann::ordered_json body = result.dataOrNull()->data;
            if (!body.is_object())
                throw std::runtime_error("The latest version document is not a JSON object");
            if (body.contains("version") && !body["version"].is_null()) {
                if (!body["version"].is_string())
                    throw std::runtime_error("The latest version is not text");
                const QString latest = QString::fromStdString(body["version"].get<std::string>());
                if (isNewerVersion(current, latest)) {
                    const auto path = body.value("downloadUrlWindows", std::string());
                    const auto url =
                        resolveDownloadUrl(client->options().baseUrl, QString::fromStdString(path));
                    if (!url)
                        throw std::runtime_error("The installer URL leaves the backend: " + path);
                    showUpdate(latest, *url);
                    checked = {.outcome = Outcome::UpdateAvailable, .version = latest};
                }
            }
        }
    } catch (const std::exception &error) {
        log.logger().error(QStringLiteral("Error checking for updates"),
                           QString::fromUtf8(error.what()));
        checked = {.outcome = Outcome::Failed, .reason = QString::fromUtf8(error.what())};
    }
    if (self)
        self->isChecking.set(false);
    co_return checked;
}

void AppUpdateService::showUpdate(const QString &version, const QUrl &url)
{
    if (!m_presenter)
        return;
    QPointer<AppUpdateService> self(this);
    m_presenter->showUpdateAvailable(
        version,
        [self, url] {
            if (self)
                [](QCoro::Task<void> task) -> QCoro::Task<void> {
                    co_await std::move(task);
                }(self->downloadAndInstall(url));
        },
        [self] {
            if (!self)
                return;
            if (self->m_presenter)
                self->m_presenter->dismissNotifications();
            self->stopChecks();
        });
}

void AppUpdateService::reportProgress(qint64 received, qint64 total)
{
    const QString prefix = l10n::L10n::pick(u"Downloading: ", u"Ladataan: ");
    if (total < 0) {
        downloadStatus.set(prefix + formatDownloadSize(received));
        return;
    }
    downloadProgress.set(total == 0 ? 0.0
                                    : static_cast<double>(received) / static_cast<double>(total));
    downloadStatus.set(prefix + formatDownloadSize(received) + QStringLiteral(" / ")
                       + formatDownloadSize(total));
}

void AppUpdateService::cancelDownload()
{
    if (m_download)
        m_download->cancel();
    if (m_presenter)
        m_presenter->closeDialog();
    resetDownload();
}

void AppUpdateService::resetDownload()
{
    isDownloading.set(false);
    downloadProgress.set(0.0);
    downloadStatus.set(QString());
}

QCoro::Task<void> AppUpdateService::downloadAndInstall(QUrl url)
{
    if (isDownloading())
        co_return;
    QPointer<AppUpdateService> self(this);
    const auto client = m_client;
    const auto installer = m_options.installer;
    const auto presenter = m_presenter;
    auto download = std::make_shared<Download>();
    // A private folder (owner only) that no other user can swap the installer in.
    auto folder = std::make_shared<QTemporaryDir>();
    try {
        if (presenter)
            presenter->dismissNotifications();
        isDownloading.set(true);
        downloadProgress.set(0.0);
        downloadStatus.set(l10n::L10n::pick(u"Starting download...", u"Aloitetaan lataus..."));
        if (presenter)
            presenter->showProgress(*this);
        if (!folder->isValid())
            throw DownloadError(DownloadFailure::Other, folder->errorString());
        const QString target = folder->filePath(QStringLiteral("update.exe"));
        m_download = download;
        downloadStatus.set(l10n::L10n::pick(u"Downloading update...", u"Ladataan päivitystä..."));
        http::HttpRequest request;
        request.path = url.toString();
        request.cancelToken = download->token;
        request.onReceiveProgress = [self, download](qint64 received, qint64 total) {
            if (self && !download->cancelled())
                self->reportProgress(received, total);
        };
        const http::HttpResult result = co_await client->send(std::move(request));
        if (download->cancelled() || !self)
            throw DownloadError(DownloadFailure::Cancelled,
                                QStringLiteral("User cancelled download"));
        if (!result.isSuccess()) {
            const http::HttpError error = *result.errorOrNull();
            throw DownloadError(failureOf(error.kind), error.message);
        }
        const http::HttpResponse response = *result.dataOrNull();
        // The backend answers errors below 500 too; only a 2xx body is an installer.
        if (response.statusCode < 200 || response.statusCode > 299)
            throw DownloadError(DownloadFailure::Other,
                                QStringLiteral("Installer download answered ")
                                    + QString::number(response.statusCode));
        QSaveFile file(target);
        if (!file.open(QIODevice::WriteOnly)
            || file.write(response.rawBody) != response.rawBody.size() || !file.commit())
            throw DownloadError(DownloadFailure::Other, file.errorString());
        if (presenter)
            presenter->closeDialog();
        downloadStatus.set(
            l10n::L10n::pick(u"Preparing installation...", u"Valmistellaan asennusta..."));
        // Checked right before the start, so the file that runs is the one that was trusted.
        const UpdateInstaller::Verdict verdict = installer->verify(target);
        if (!verdict.trusted)
            throw DownloadError(DownloadFailure::Other,
                                QStringLiteral("Installer signature refused: ") + verdict.reason);
        downloadStatus.set(l10n::L10n::pick(u"Starting Windows installer...",
                                            u"Käynnistetään Windows-asennusohjelmaa..."));
        if (!installer->start(target,
                              {QStringLiteral("/SILENT"),
                               QStringLiteral("/CLOSEAPPLICATIONS"),
                               QStringLiteral("/RESTARTAPPLICATIONS")}))
            throw DownloadError(DownloadFailure::Other,
                                QStringLiteral("The installer did not start"));
        // The running installer needs its file.
        folder->setAutoRemove(false);
        if (presenter)
            presenter->showInstallerRunning();
    } catch (const std::exception &error) {
        const auto *failure = dynamic_cast<const DownloadError *>(&error);
        if (presenter)
            presenter->closeDialog();
        logging::LogManager::instance().logger().error(QStringLiteral("Error downloading update"),
                                                       QString::fromUtf8(error.what()));
        if (presenter)
            presenter->showError(
                l10n::L10n::pick(u"Update Error", u"Päivitysvirhe"),
                failureMessage(failure ? failure->failure : DownloadFailure::Other));
    }
    if (!self)
        co_return;
    if (self->m_download == download)
        self->m_download.reset();
    self->resetDownload();
}

} // namespace tavrolo::app_update
