#pragma once

#include "platform/in_memory_secure_store.h"
#include "platform/secure_store.h"

namespace tavrolo::platform {

/// The system keychain through QtKeychain. When the platform has no keychain service it
/// switches to memory for the rest of the process and says so once in the log. It never
/// falls back to a plain file.
class KeychainSecureStore final : public SecureStore
{
public:
    /// service: the keychain's service name the entries are filed under.
    explicit KeychainSecureStore(QString service);

    QCoro::Task<SecureStoreResult<std::optional<QString>>> read(QString key) override;
    QCoro::Task<SecureStoreResult<void>> write(QString key, QString value) override;
    QCoro::Task<SecureStoreResult<void>> remove(QString key) override;

    [[nodiscard]] bool isUsingMemory() const { return m_usingMemory; }

    [[nodiscard]] bool keepsSecretsOnlyUntilExit() const override { return m_usingMemory; }

private:
    void switchToMemory(const QString &reason);

    QString m_service;
    bool m_usingMemory = false;
    InMemorySecureStore m_memory;
};

} // namespace tavrolo::platform
