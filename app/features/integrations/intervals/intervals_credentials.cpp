/*
 * Keeps the API key and the athlete id as two separate entries of the secure store and makes them
 * behave as one pair. Reads go through readEntry, which turns a store error into an exception,
 * while an absent entry just makes the pair absent. Saving writes the key first and undoes it when
 * the id cannot be written; clearing tries both removals before it reports. The methods hold their
 * own reference to the store while they are suspended.
 */
#include "features/integrations/intervals/intervals_credentials.h"

#include "config/tavrolo_config.h"
#include "logging/log_manager.h"
#include "platform/secure_store.h"

namespace tavrolo::intervals {

namespace {
[[noreturn]] void raise(const QString &what, const platform::SecureStoreError &error)
{
    const QString text = what + QStringLiteral(": ") + error.message;
    throw IntervalsStoreError(text.toStdString());
}

// Tells a failed read from a missing entry: the first throws, the second comes back as nullopt.
// Callers may therefore take nullopt to mean "not stored".
QCoro::Task<std::optional<QString>> readEntry(std::shared_ptr<platform::SecureStore> store,
                                              QString key)
{
    auto reading = store->read(key);
    const auto result = co_await std::move(reading);
    if (!result)
        raise(QStringLiteral("Could not read the Intervals credentials"), result.error());
    co_return result.value();
}
} // namespace

IntervalsCredentialsStorage::IntervalsCredentialsStorage(
    std::shared_ptr<platform::SecureStore> store)
    : m_store(std::move(store))
{}

QString IntervalsCredentialsStorage::apiKeyEntry()
{
    return config::namespacedStorageName(QStringLiteral("intervals_icu_api_key"));
}

QString IntervalsCredentialsStorage::athleteIdEntry()
{
    return config::namespacedStorageName(QStringLiteral("intervals_icu_athlete_id"));
}

QCoro::Task<std::optional<IntervalsCredentials>> IntervalsCredentialsStorage::getCredentials()
{
    // The copy keeps the store alive across the awaits, even when this object is destroyed while
    // the coroutine is suspended; m_store must not be touched after the first one.
    const auto store = m_store;
    auto readingKey = readEntry(store, apiKeyEntry());
    const std::optional<QString> apiKey = co_await std::move(readingKey);
    auto readingId = readEntry(store, athleteIdEntry());
    const std::optional<QString> athleteId = co_await std::move(readingId);
    if (!apiKey || !athleteId)
        co_return std::nullopt;
    co_return IntervalsCredentials{*apiKey, *athleteId};
}

QCoro::Task<bool> IntervalsCredentialsStorage::hasCredentials()
{
    auto reading = getCredentials();
    const auto credentials = co_await std::move(reading);
    co_return credentials.has_value();
}

QCoro::Task<void> IntervalsCredentialsStorage::saveCredentials(QString apiKey, QString athleteId)
{
    const auto store = m_store;
    const QString keyEntry = apiKeyEntry();
    // The earlier key has to be read before the write below replaces it, or there would be nothing
    // to go back to.
    auto readingEarlier = store->read(keyEntry);
    const auto earlier = co_await std::move(readingEarlier);
    auto writingKey = store->write(keyEntry, apiKey);
    const auto keyWritten = co_await std::move(writingKey);
    if (!keyWritten)
        raise(QStringLiteral("Could not store the Intervals API key"), keyWritten.error());
    auto writingId = store->write(athleteIdEntry(), athleteId);
    const auto idWritten = co_await std::move(writingId);
    if (idWritten)
        co_return;
    // A new key beside an old athlete id would be a pair nobody validated.
    bool restored = false;
    // A failed read of the earlier key and an absent one are treated alike: nothing can be put
    // back, so both entries are removed. With an earlier key "A" and a new key "B", "A" is written
    // over "B" and the athlete id is left alone.
    if (earlier && earlier.value()) {
        auto restoring = store->write(keyEntry, *earlier.value());
        restored = static_cast<bool>(co_await std::move(restoring));
    }
    if (!restored) {
        auto removingKey = store->remove(keyEntry);
        co_await std::move(removingKey);
        auto removingId = store->remove(athleteIdEntry());
        co_await std::move(removingId);
        logging::getLogger().warning(
            QStringLiteral("Intervals credentials removed after a failed write"));
    }
    // The error raised is that of the athlete id write, whichever way the key was undone.
    raise(QStringLiteral("Could not store the Intervals athlete ID"), idWritten.error());
}

QCoro::Task<void> IntervalsCredentialsStorage::clearCredentials()
{
    const auto store = m_store;
    auto removingKey = store->remove(apiKeyEntry());
    const auto keyRemoved = co_await std::move(removingKey);
    auto removingId = store->remove(athleteIdEntry());
    const auto idRemoved = co_await std::move(removingId);
    // When both removals failed, the key's error is the one raised.
    if (!keyRemoved)
        raise(QStringLiteral("Could not remove the Intervals API key"), keyRemoved.error());
    if (!idRemoved)
        raise(QStringLiteral("Could not remove the Intervals athlete ID"), idRemoved.error());
}

} // namespace tavrolo::intervals
