/*
 * Maps a configuration id to an entry name and reads, writes or removes the API key under that
 * name in the secure store. Reading and saving both take the name from apiKeyRefForConfig, so a
 * key saved for an id is found again for the same id.
 */
#include "features/agent/store/local_agent_secret_store.h"

namespace tavrolo::agent {

LocalAgentSecretStore::LocalAgentSecretStore(std::shared_ptr<platform::SecureStore> secureStore)
    : m_secureStore(std::move(secureStore))
{}

QString LocalAgentSecretStore::apiKeyRefForConfig(const std::optional<QString> &configId)
{
    const QString base = QString::fromLatin1(apiKeyEntry);
    const QString id = configId ? configId->trimmed() : QString();
    // With the id " work " the result is the base entry followed by "_work"; an id of blanks only
    // gives the base entry.
    return id.isEmpty() ? base : base + QLatin1Char('_') + id;
}

// The store is held by value across the suspension: the instance may be gone when it resumes.
QCoro::Task<platform::SecureStoreResult<QString>>
LocalAgentSecretStore::readApiKey(std::optional<QString> configId)
{
    const std::shared_ptr<platform::SecureStore> store = m_secureStore;
    auto stored = co_await store->read(apiKeyRefForConfig(configId));
    if (!stored)
        co_return common::Failure{stored.error()};
    // A successful read that found no entry becomes the empty text, so callers tell it from a
    // failure by the result, not by the key.
    co_return stored.value().value_or(QString());
}

QCoro::Task<platform::SecureStoreResult<void>>
LocalAgentSecretStore::saveApiKey(QString key, std::optional<QString> configId)
{
    const std::shared_ptr<platform::SecureStore> store = m_secureStore;
    const QString entry = apiKeyRefForConfig(configId);
    if (key.isEmpty())
        co_return co_await store->remove(entry);
    co_return co_await store->write(entry, std::move(key));
}

} // namespace tavrolo::agent
