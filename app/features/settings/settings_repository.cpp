/*
 * Keeps the settings as one JSON document in the preferences and two secrets in the secure store,
 * with the last result held in memory. A load returns the held settings if there are any;
 * otherwise it parses the document, lays the stored secrets over it and passes the result to the
 * save, which handles the secrets first and the document last. Text that cannot be parsed takes
 * another path: it is copied aside and the entry itself is not overwritten. A save that fails logs
 * the reason and hands it back as a result.
 */
#include "features/settings/settings_repository.h"

#include "config/tavrolo_config.h"
#include "logging/log_manager.h"
#include "platform/preferences_store.h"
#include "platform/secure_store.h"
#include "runtime/tasks.h"

#include <exception>

namespace tavrolo::settings {

namespace {
// The two preference keys pass through here; the secure store's keys are handed over as they
// stand.
QString namespaced(const char *key)
{
    return config::namespacedStorageName(QString::fromLatin1(key));
}

// A secret the secure store holds replaces the document's; without one the document's stays.
// A store that cannot be read leaves the document's value too.
QCoro::Task<std::optional<QString>> storedSecret(std::shared_ptr<platform::SecureStore> store,
                                                 QString key)
{
    if (!store)
        co_return std::nullopt;
    auto task = store->read(key);
    const auto read = co_await std::move(task);
    // A failed read and an absent secret both reach the caller as none; the warning is what tells
    // them apart.
    if (!read) {
        logging::getLogger().warning(
            QStringLiteral("Settings: the secure store could not be read: ")
            + read.error().message);
        co_return std::nullopt;
    }
    co_return read.value();
}

// An absent or empty secret removes the entry.
QCoro::Task<platform::SecureStoreResult<void>>
storeSecret(std::shared_ptr<platform::SecureStore> store, QString key, std::optional<QString> value)
{
    if (!store)
        co_return common::noValueSuccess;
    // One branch runs, so the key is moved once and the value is dereferenced only when it exists:
    // none or "" removes, "abc" writes.
    auto task = !value || value->isEmpty() ? store->remove(std::move(key))
                                           : store->write(std::move(key), *value);
    co_return co_await std::move(task);
}
} // namespace

QString settingsPreferenceKey()
{
    return namespaced(FileSettingsRepository::preferenceKey);
}

FileSettingsRepository::FileSettingsRepository(
    std::shared_ptr<platform::PreferencesStore> preferences,
    std::shared_ptr<platform::SecureStore> secureStore)
    : m_preferences(std::move(preferences))
    , m_secureStore(std::move(secureStore))
{}

// None and a throw mean different things to loadSettings: none leads to storing the defaults, a
// throw to leaving the entry alone.
std::optional<SettingsModel> FileSettingsRepository::readStored() const
{
    const std::optional<QString> stored = m_preferences->getString(settingsPreferenceKey());
    if (!stored)
        return std::nullopt;
    return SettingsModel::fromJson(*stored).normalizedCloudLocationSettings();
}

void FileSettingsRepository::keepUnreadableCopy() const
{
    // Copies the raw entry, not parsed settings, since parsing is what failed. A failed copy is
    // logged and swallowed so that the load can still return the defaults.
    try {
        if (const auto stored = m_preferences->value(settingsPreferenceKey()))
            m_preferences->setValue(namespaced(unreadableCopyKey), *stored);
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Settings: the unreadable settings could not be "
                                                  "copied aside"),
                                   runtime::errorMessage(std::current_exception()));
    }
}

QCoro::Task<SettingsModel> FileSettingsRepository::withStoredSecrets(SettingsModel settings) const
{
    // The coroutine's own reference keeps the store alive while the reads are suspended.
    const auto store = m_secureStore;
    // g++ 12: arguments are built before the co_await, never inside it.
    auto passwordTask = storedSecret(store, QString::fromLatin1(httpApiPasswordKey));
    const std::optional<QString> password = co_await std::move(passwordTask);
    auto apiKeyTask = storedSecret(store, QString::fromLatin1(openRouteServiceApiKeyKey));
    const std::optional<QString> apiKey = co_await std::move(apiKeyTask);
    // A section enters the changes only when its secret was found, as a copy with that one field
    // replaced, so its other fields survive.
    SettingsModel::Changes changes;
    if (password) {
        HttpServerSettings httpServer = settings.httpServer();
        httpServer.password = password;
        changes.httpServer = std::move(httpServer);
    }
    if (apiKey) {
        OpenRouteServiceSettings openRouteService = settings.openRouteService();
        openRouteService.apiKey = *apiKey;
        changes.openRouteService = std::move(openRouteService);
    }
    co_return settings.copyWith(changes);
}

QCoro::Task<SettingsModel> FileSettingsRepository::loadSettings()
{
    if (m_cached) {
        // A copy: QCoro moves a co_returned lvalue, which would empty the cache.
        SettingsModel cached = *m_cached;
        co_return cached;
    }
    std::optional<SettingsModel> stored;
    bool unreadable = false;
    try {
        stored = readStored();
    } catch (...) {
        unreadable = true;
        logging::getLogger().error(QStringLiteral("Error loading settings: ")
                                   + runtime::errorMessage(std::current_exception()));
    }
    // Set on each load that gets past the cache; a load answered from the cache leaves it as it
    // was.
    m_foundUnreadable = unreadable;
    if (unreadable) {
        // Used for this run, not stored: the text stays until the next save, and its copy after.
        keepUnreadableCopy();
        auto task = withStoredSecrets(SettingsModel::defaults());
        SettingsModel defaults = co_await std::move(task);
        m_cached = defaults;
        co_return defaults;
    }
    // Nothing stored gives the defaults here, and the secrets are laid over them just as over a
    // stored document.
    auto secretsTask = withStoredSecrets(stored.value_or(SettingsModel::defaults()));
    SettingsModel settings = co_await std::move(secretsTask);
    // Stores the document in its current form (the defaults at a first start) and caches it.
    auto saveTask = saveSettings(settings);
    const auto saved = co_await std::move(saveTask);
    // A successful save has filled the cache already. After a failed one the settings are held
    // here, so later loads return them without reading again.
    if (!saved)
        m_cached = settings;
    co_return settings;
}

QCoro::Task<common::Result<void, QString>>
FileSettingsRepository::saveSettings(SettingsModel settings)
{
    // The secrets, the document and the cache are all taken from this one normalised value, so
    // they agree.
    const SettingsModel normalized = settings.normalizedCloudLocationSettings();
    const auto store = m_secureStore;
    const auto preferences = m_preferences;
    std::optional<QString> failure;
    try {
        auto passwordTask = storeSecret(
            store, QString::fromLatin1(httpApiPasswordKey), normalized.httpServer().password);
        const auto password = co_await std::move(passwordTask);
        auto apiKeyTask = storeSecret(store,
                                      QString::fromLatin1(openRouteServiceApiKeyKey),
                                      normalized.openRouteService().apiKey);
        const auto apiKey = co_await std::move(apiKeyTask);
        // Both secrets have been attempted by now; if both failed, the password's message is the
        // one reported. The document is written only when both succeeded, because the chain stops
        // at the first failure.
        if (!password)
            failure = password.error().message;
        else if (!apiKey)
            failure = apiKey.error().message;
        else if (!preferences->trySetValue(settingsPreferenceKey(), normalized.toJson()))
            failure = QStringLiteral("the preferences file could not be written");
    } catch (...) {
        failure = runtime::errorMessage(std::current_exception());
    }
    if (failure) {
        logging::getLogger().error(QStringLiteral("Error saving settings: ") + *failure);
        co_return common::Failure{*failure};
    }
    // Reached only after everything was stored, so a failed save leaves the earlier cache in
    // place.
    m_cached = normalized;
    co_return common::noValueSuccess;
}

} // namespace tavrolo::settings
