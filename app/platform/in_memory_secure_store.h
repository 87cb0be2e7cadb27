#pragma once

#include "platform/secure_store.h"

#include <QHash>

namespace tavrolo::platform {

/// Keeps secrets for the life of the process only (tests, and machines without a keychain).
class InMemorySecureStore final : public SecureStore
{
public:
    QCoro::Task<SecureStoreResult<std::optional<QString>>> read(QString key) override;
    QCoro::Task<SecureStoreResult<void>> write(QString key, QString value) override;
    QCoro::Task<SecureStoreResult<void>> remove(QString key) override;

    [[nodiscard]] bool keepsSecretsOnlyUntilExit() const override { return true; }

    /// What the store holds right now (tests).
    [[nodiscard]] const QHash<QString, QString> &values() const { return m_values; }

private:
    QHash<QString, QString> m_values;
};

} // namespace tavrolo::platform
