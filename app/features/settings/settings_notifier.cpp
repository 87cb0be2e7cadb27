/*
 * Holds the current settings for the screens, stores changes and tells listeners through
 * changed(). loadSettingsNotifier builds and registers the notifier, falling back to the defaults
 * when loading fails. A save goes from saveSettings to persist, which writes to the repository
 * first and then replaces m_settings, recomputes the folders and emits; updateSettings does the
 * same without the store. The tasks take their arguments by value and watch the notifier through a
 * QPointer where they use it after a wait, because it may be destroyed in the meantime. Results
 * reach the user through a NavigationContext, if that is still mounted.
 */
#include "features/settings/settings_notifier.h"

#include "app_update/app_update_preferences.h"
#include "app_update/app_update_service.h"
#include "authentication/auth_notifier.h"
#include "common/navigation_context.h"
#include "features/settings/settings_repository.h"
#include "features/settings/tavrolo_directories.h"
#include "features/user_themes/tavrolo_theme_notifier.h"
#include "l10n/l10n.h"
#include "logging/log_manager.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QPointer>
#include <QTimer>

#include <optional>

namespace tavrolo::settings {

namespace {
// Shows nothing once the screen that asked is gone.
bool shown(const std::shared_ptr<common::NavigationContext> &context)
{
    // Handles a missing context as well, so callers may pass null when no screen is to be told.
    return context && context->isMounted();
}

// The parameters are values because the task may outlive its caller, as it does under
// fireAndForget; references could dangle once the coroutine suspends.
QCoro::Task<void>
showSuccess(std::shared_ptr<common::NavigationContext> context, QString title, QString message = {})
{
    if (shown(context))
        co_await context->showSuccessSnackbar(std::move(title), std::move(message));
}

QCoro::Task<void>
showError(std::shared_ptr<common::NavigationContext> context, QString title, QString message = {})
{
    if (shown(context))
        co_await context->showErrorSnackbar(std::move(title), std::move(message));
}

// What a check the user asked for found; a newer version also shows its own notification.
QCoro::Task<void> showUpdateCheckOutcome(std::shared_ptr<common::NavigationContext> context,
                                         app_update::UpdateCheckResult checked)
{
    using Outcome = app_update::UpdateCheckResult::Outcome;
    using l10n::L10n;
    const QString failed =
        L10n::pick(u"Couldn't check for updates", u"Päivityksiä ei voitu tarkistaa");
    // No default branch: each outcome listed ends with its own co_return, so a new one needs a
    // case here to show something.
    switch (checked.outcome) {
    case Outcome::UpToDate:
        co_await showSuccess(context,
                             L10n::pick(u"Update Check", u"Päivitysten tarkistus"),
                             L10n::pick(u"You have the latest version of Tavrolo",
                                        u"Sinulla on Tavrolon uusin versio"));
        co_return;
    case Outcome::UpdateAvailable:
        // Its notification, with "Update Now" and "Later", says so already.
        co_return;
    case Outcome::NoConnection:
        co_await showError(context, failed, L10n::pick(u"no connection", u"ei yhteyttä"));
        co_return;
    case Outcome::Failed:
        // The title stays general and the reason supplied by the check becomes the message.
        co_await showError(context, failed, checked.reason);
        co_return;
    case Outcome::AlreadyChecking:
        co_await showSuccess(
            context,
            L10n::pick(u"Update Check", u"Päivitysten tarkistus"),
            L10n::pick(u"Checking for updates...", u"Tarkistetaan päivityksiä..."));
        co_return;
    case Outcome::Paused:
        co_await showSuccess(
            context,
            L10n::pick(u"Update Check", u"Päivitysten tarkistus"),
            L10n::pick(u"Updates were put off until Tavrolo starts again",
                       u"Päivitykset siirrettiin Tavrolon seuraavaan käynnistykseen"));
        co_return;
    }
}

// Speaks of an accepted request, not a finished deletion. The default QLocale decides the
// language, and languages other than Finnish get the English text.
QString accountDeletionAccepted()
{
    if (QLocale().language() == QLocale::Finnish)
        return QStringLiteral("Tilisi poistopyyntö on vastaanotettu. Pilvitietojen poistaminen "
                              "voi jatkua taustalla.");
    return QStringLiteral("Your account deletion request has been accepted. Cloud data cleanup "
                          "may continue in the background.");
}
} // namespace

// Aligns the backup location before the first use, in memory alone; the store sees it with the
// next save. The folders are not computed here, so createSettingsNotifier does that right after
// construction.
SettingsNotifier::SettingsNotifier(SettingsModel settings,
                                   std::shared_ptr<AbstractSettingsRepository> repository,
                                   runtime::ServiceRegistry *registry)
    : m_settings(settings.normalizedCloudLocationSettings())
    , m_repository(std::move(repository))
    , m_registry(registry)
{}

SettingsNotifier::~SettingsNotifier() = default;

// Takes over settings without writing them to the repository; persist is the path that stores.
void SettingsNotifier::updateSettings(SettingsModel settings)
{
    SettingsModel normalized = settings.normalizedCloudLocationSettings();
    // Compares after normalizing, so settings that differ just in a backup location about to be
    // corrected cause no signal.
    if (normalized == m_settings)
        return;
    m_settings = std::move(normalized);
    // Runs before the signal so that listeners reading the folders get those of the new settings.
    computeDirectories();
    emit changed();
}

// The order matters: the settings folder falls back to m_appDirectory, which would still belong to
// the earlier settings if it were computed second.
void SettingsNotifier::computeDirectories()
{
    computeAppDirectory();
    computeSettingsDirectory();
}

// Both folders are where the store keeps the data (a custom folder's "tavrolo" sub-folder),
// so that what a screen points at is where the database lies.
void SettingsNotifier::computeAppDirectory()
{
    const QString folder = tavroloSettingsDirectoryFor(m_settings);
    if (folder.isEmpty()) {
        logging::getLogger().error(QStringLiteral("Failed to compute app directory"),
                                   QStringLiteral("no documents folder"));
        // Clears the old path, so that no folder of earlier settings remains in use.
        m_appDirectory.reset();
        return;
    }
    m_appDirectory = folder;
}

void SettingsNotifier::computeSettingsDirectory()
{
    const QString folder = tavroloSettingsDirectoryFor(m_settings);
    if (folder.isEmpty()) {
        logging::getLogger().error(QStringLiteral("Failed to compute settings directory"),
                                   QStringLiteral("no documents folder"));
        m_settingsDirectory = m_appDirectory;
        return;
    }
    m_settingsDirectory = folder;
}

// Reads the stored switch into m_autoCheckUpdatesEnabled and emits changed() whether or not the
// value differs.
void SettingsNotifier::loadAutoUpdatePreference()
{
    std::shared_ptr<platform::PreferencesStore> preferences;
    if (m_registry)
        preferences = m_registry->tryFind<platform::PreferencesStore>();
    // Without a preferences store the check counts as switched on.
    m_autoCheckUpdatesEnabled =
        !preferences || app_update::AppUpdatePreferences::isAutoCheckEnabled(*preferences);
    emit changed();
}

// Stores first and adopts afterwards, so a failed write leaves m_settings and the folders as they
// were. Throws when there is no repository or it refuses. The result tells saveSettings whether
// the backup location has just become iCloud.
QCoro::Task<bool> SettingsNotifier::persist(SettingsModel settings)
{
    QPointer<SettingsNotifier> self(this);
    // The same normalized model is stored and then kept, so memory and store agree on the backup
    // location.
    SettingsModel normalized = settings.normalizedCloudLocationSettings();
    const BackupLocation before = m_settings.backupLocation();
    // A local share of the repository keeps it alive through the wait even if the notifier goes
    // away.
    auto repository = m_repository;
    if (!repository)
        throw std::runtime_error("no settings store");
    const auto saved = co_await repository->saveSettings(normalized);
    // A refused store keeps the settings that are stored as the current ones.
    if (!saved)
        throw std::runtime_error(saved.error().toStdString());
    // The settings are already stored at this point, but there are no members left to update, and
    // false keeps the caller from offering a restore.
    if (!self)
        co_return false;
    m_settings = std::move(normalized);
    computeDirectories();
    emit changed();
    // Moving from defaultLocation to iCloudDrive changes none to iCloud and gives true; saving
    // again on iCloudDrive gives false, and so does moving back.
    co_return before != m_settings.backupLocation()
        && m_settings.backupLocation() == BackupLocation::iCloud;
}

// Turns the exceptions of persist into a message. The text is carried out of the handler in
// failure because C++ does not allow co_await inside a catch block.
QCoro::Task<void> SettingsNotifier::saveSettings(SettingsModel settings,
                                                 std::shared_ptr<common::NavigationContext> context)
{
    QString failure;
    try {
        QPointer<SettingsNotifier> self(this);
        const bool offer = co_await persist(std::move(settings));
        // self is tested before m_settings is read, since the notifier may have gone while the
        // save was under way.
        if (offer && self)
            offerRestore(m_settings.backupLocation(), context);
    } catch (...) {
        failure = runtime::errorMessage();
    }
    if (failure.isEmpty())
        co_await showSuccess(context, QStringLiteral("Settings saved successfully"));
    else
        co_await showError(context, QStringLiteral("Failed to save settings: ") + failure);
}

// Does nothing but log when no offer is registered or its show function is empty, so a save
// succeeds without one.
void SettingsNotifier::offerRestore(BackupLocation location,
                                    std::shared_ptr<common::NavigationContext> context)
{
    auto offer = m_registry ? m_registry->tryFind<RestoreBackupOffer>() : nullptr;
    if (!offer || !offer->show) {
        logging::getLogger().debug(QStringLiteral("Could not show restore dialog"),
                                   QStringLiteral("no restore offer installed"));
        return;
    }
    // After the next frame, so that the settings screen shows the new location first.
    QTimer::singleShot(0, this, [offer, location, context] {
        runtime::fireAndForget(offer->show(location, context),
                               QStringLiteral("Could not show restore dialog"));
    });
}

// Goes through saveSettings, so the whole document is written and the user gets the same messages
// as for other saves.
QCoro::Task<void>
SettingsNotifier::setAiFeaturesEnabled(bool enabled,
                                       std::shared_ptr<common::NavigationContext> context)
{
    SettingsModel changed = m_settings.copyWith({.aiFeaturesEnabled = enabled});
    co_await saveSettings(std::move(changed), std::move(context));
}

void SettingsNotifier::toggleAutoCheckUpdates(bool enabled,
                                              std::shared_ptr<common::NavigationContext> context)
{
    m_autoCheckUpdatesEnabled = enabled;
    emit changed();
    try {
        const auto service =
            m_registry ? m_registry->tryFind<app_update::AppUpdateService>() : nullptr;
        // A registered update service takes the switch; otherwise the preference is written
        // straight to the store that loadAutoUpdatePreference reads.
        if (service) {
            service->setAutoCheckEnabled(enabled);
        } else {
            const auto preferences =
                m_registry ? m_registry->tryFind<platform::PreferencesStore>() : nullptr;
            if (!preferences)
                throw std::runtime_error("no preferences store");
            app_update::AppUpdatePreferences::setAutoCheckEnabled(*preferences, enabled);
        }
        // This method is not a coroutine and cannot wait for the message, so the task is handed to
        // fireAndForget.
        runtime::fireAndForget(
            enabled ? showSuccess(context,
                                  QStringLiteral("Auto-update Enabled"),
                                  QStringLiteral("The app will automatically check for updates"))
                    : showSuccess(context,
                                  QStringLiteral("Auto-update Disabled"),
                                  QStringLiteral("Automatic update checking is disabled")));
    } catch (...) {
        const QString error = runtime::errorMessage();
        logging::getLogger().error(QStringLiteral("Error toggling auto-update: ") + error);
        runtime::fireAndForget(
            showError(context, QStringLiteral("Failed to update auto-update setting: ") + error));
    }
}

// Runs one check at a time: m_isCheckingForUpdates is raised before the service is asked and
// lowered once the outcome has been shown, with changed() after both steps.
QCoro::Task<void>
SettingsNotifier::checkForUpdatesNow(std::shared_ptr<common::NavigationContext> context)
{
    // A second request during a check ends without a message.
    if (m_isCheckingForUpdates)
        co_return;
    QPointer<SettingsNotifier> self(this);
    m_isCheckingForUpdates = true;
    emit changed();
    // Stays empty when no service is registered or the check throws, which keeps those cases apart
    // from a failure the service reports as an outcome.
    std::optional<app_update::UpdateCheckResult> checked;
    try {
        const auto service =
            m_registry ? m_registry->tryFind<app_update::AppUpdateService>() : nullptr;
        if (!service)
            throw std::runtime_error("no update service");
        checked = co_await service->checkForUpdates();
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Error checking for updates: ")
                                   + runtime::errorMessage());
    }
    if (!checked)
        co_await showError(
            context,
            QStringLiteral("Failed to check for updates. Make sure you are running on desktop."));
    else
        co_await showUpdateCheckOutcome(context, *checked);
    // The messages above need just the context; the flag belongs to the notifier and can be
    // lowered only while it exists.
    if (!self)
        co_return;
    m_isCheckingForUpdates = false;
    emit changed();
}

// The format belongs to the theme notifier, so m_settings is not touched here and changed() is not
// emitted.
QCoro::Task<void>
SettingsNotifier::updateDateFormat(QString format,
                                   std::shared_ptr<common::NavigationContext> context)
{
    QString failure;
    bool updated = false;
    try {
        const auto theme =
            m_registry ? m_registry->tryFind<user_themes::TavroloThemeNotifier>() : nullptr;
        if (!theme)
            throw std::runtime_error("no theme");
        updated = co_await theme->updateDateFormat(std::move(format));
    } catch (...) {
        failure = runtime::errorMessage();
        logging::getLogger().error(QStringLiteral("Error updating date format in theme"), failure);
    }
    // Three endings: an exception shows its text, true reports success, and false, a refusal
    // without a reason, asks the user to try again.
    if (!failure.isEmpty())
        co_await showError(context, QStringLiteral("Failed to update date format: ") + failure);
    else if (updated)
        co_await showSuccess(context, QStringLiteral("Date format updated successfully"));
    else
        co_await showError(context,
                           QStringLiteral("Failed to update date format. Please try again."));
}

QCoro::Task<void>
SettingsNotifier::deleteAccount(std::shared_ptr<common::NavigationContext> context)
{
    // The local share keeps the auth notifier alive through the wait, even if dispose() or
    // setAuthNotifier() releases the member meanwhile.
    const auto auth = m_authNotifier;
    if (!auth)
        co_return;
    const auto result = co_await auth->deleteSelf();
    if (result) {
        co_await showSuccess(context, accountDeletionAccepted());
        co_return;
    }
    // The detailed error goes to the log, while the user sees a general message.
    logging::getLogger().error(QStringLiteral("Failed to delete account: ") + result.error());
    co_await showError(context,
                       QStringLiteral("Failed to delete account. Please try again later."));
}

// Passes the auth notifier's changed() on as this object's own, so that listeners ask
// currentUser() again when the account changes. Null is accepted and leaves no account.
void SettingsNotifier::setAuthNotifier(std::shared_ptr<authentication::AuthNotifier> authNotifier)
{
    // Must come before the new connection overwrites the handle, or the former auth notifier would
    // go on triggering changed().
    disconnect(m_authListener);
    m_authNotifier = std::move(authNotifier);
    if (m_authNotifier)
        m_authListener = connect(m_authNotifier.get(),
                                 &authentication::AuthNotifier::changed,
                                 this,
                                 &SettingsNotifier::changed);
}

std::optional<authentication::TavroloUserInfo> SettingsNotifier::currentUser() const
{
    if (!m_authNotifier)
        return std::nullopt;
    return m_authNotifier->userRecord();
}

void SettingsNotifier::dispose()
{
    // Needed besides the bare disconnect() below, which cuts the connections going out from this
    // object's signals and not those coming in from the auth notifier.
    disconnect(m_authListener);
    m_authNotifier.reset();
    disconnect();
}

namespace {
// Both attempts of loadSettingsNotifier run through here; fromDefaults skips the read and accepts
// a missing repository, which persist later reports as "no settings store". The registry is held
// by reference across a wait, so it must outlive the task.
QCoro::Task<std::shared_ptr<SettingsNotifier>>
createSettingsNotifier(runtime::ServiceRegistry &registry, bool fromDefaults)
{
    // The defaults need no store to be read from; a save without one fails visibly.
    auto repository = fromDefaults ? registry.tryFind<AbstractSettingsRepository>()
                                   : registry.find<AbstractSettingsRepository>();
    SettingsModel settings = SettingsModel::defaults();
    if (!fromDefaults)
        settings = co_await repository->loadSettings();
    auto notifier = std::make_shared<SettingsNotifier>(std::move(settings), repository, &registry);
    // The app folder comes first here too, as in computeDirectories. Those two steps send no
    // signal, and nobody can be connected to the new object yet.
    notifier->computeAppDirectory();
    notifier->computeSettingsDirectory();
    notifier->loadAutoUpdatePreference();
    // Removes the earlier notifier so that the new one takes its place; both steps come after the
    // load, so a failed read leaves the registry as it was.
    registry.remove<SettingsNotifier>();
    registry.put<SettingsNotifier>(notifier);
    co_return notifier;
}

void logLoadTime(const QElapsedTimer &stopwatch)
{
    logging::getLogger().info(QStringLiteral("Time taken to load settings: ")
                              + QString::number(stopwatch.elapsed()) + QStringLiteral("ms"));
}
} // namespace

// Tries the stored settings first and the defaults second. An exception from the first attempt is
// logged and goes no further; one from the second reaches the caller.
QCoro::Task<std::shared_ptr<SettingsNotifier>>
loadSettingsNotifier(runtime::ServiceRegistry &registry)
{
    QElapsedTimer stopwatch;
    stopwatch.start();
    std::shared_ptr<SettingsNotifier> notifier;
    try {
        notifier = co_await createSettingsNotifier(registry, false);
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Failed to load settings"),
                                   runtime::errorMessage());
    }
    // The second attempt stands outside the handler because it has to be awaited; the null pointer
    // carries the failure here.
    if (!notifier) {
        try {
            notifier = co_await createSettingsNotifier(registry, true);
        } catch (...) {
            // The time is logged on this path as well, and covers both attempts.
            logLoadTime(stopwatch);
            throw;
        }
    }
    logLoadTime(stopwatch);
    co_return notifier;
}

} // namespace tavrolo::settings
