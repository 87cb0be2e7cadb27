#pragma once

#include "platform/secure_store.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavrolo::agent {

/// The AI providers' API keys, kept in the secure store and never in the settings document or a
/// log: one entry for the key in use and one per saved API-provider configuration. Each user
/// makes its own instance over the registered secure store; all share the same entries.
class LocalAgentSecretStore
{
public:
    static constexpr const char *apiKeyEntry = "tavrolo_local_agent_api_key";

    explicit LocalAgentSecretStore(std::shared_ptr<platform::SecureStore> secureStore);

    /// The entry of the key in use for an absent or blank id, else the entry of the
    /// configuration with that id, trimmed.
    [[nodiscard]] static QString apiKeyRefForConfig(const std::optional<QString> &configId = {});

    /// The stored key, or the empty text when there is none. A secure-store failure is returned,
    /// not swallowed.
    QCoro::Task<platform::SecureStoreResult<QString>>
    readApiKey(std::optional<QString> configId = std::nullopt);
    /// Writes the key unchanged (callers trim it); an empty key deletes the entry.
    QCoro::Task<platform::SecureStoreResult<void>>
    saveApiKey(QString key, std::optional<QString> configId = std::nullopt);

private:
    std::shared_ptr<platform::SecureStore> m_secureStore;
};

} // namespace tavrolo::agent
