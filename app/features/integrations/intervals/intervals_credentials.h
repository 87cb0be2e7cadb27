#pragma once

#include "features/integrations/integration_services.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>

namespace tavrolo::platform {
class SecureStore;
}

namespace tavrolo::intervals {

/// The pair that connects Intervals: both are there or there are none.
struct IntervalsCredentials
{
    QString apiKey;
    QString athleteId;

    bool operator==(const IntervalsCredentials &) const = default;
};

/// A failed read, write or removal of the secure store.
class IntervalsStoreError final : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// The Intervals pair in the secure store, under "intervals_icu_api_key" and
/// "intervals_icu_athlete_id" (each with the configuration's storage prefix). The key lives
/// only there. Errors of the store are raised to the caller as IntervalsStoreError.
class IntervalsCredentialsStorage final : public integrations::IntervalsCredentialsCheck
{
public:
    explicit IntervalsCredentialsStorage(std::shared_ptr<platform::SecureStore> store);

    [[nodiscard]] static QString apiKeyEntry();
    [[nodiscard]] static QString athleteIdEntry();

    /// The stored pair; nothing when either entry is missing.
    QCoro::Task<std::optional<IntervalsCredentials>> getCredentials();
    QCoro::Task<bool> hasCredentials() override;
    /// Writes the key, then the athlete id. When the second write fails, the key's earlier
    /// value is put back (or, failing that, both entries are removed) and the error is raised:
    /// no half-new pair stays behind.
    QCoro::Task<void> saveCredentials(QString apiKey, QString athleteId);
    /// Removes both entries; the first failure is raised after both were tried.
    QCoro::Task<void> clearCredentials();

private:
    std::shared_ptr<platform::SecureStore> m_store;
};

} // namespace tavrolo::intervals
