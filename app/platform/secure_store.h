#pragma once

#include "common/result.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavrolo::platform {

struct SecureStoreError
{
    QString message;
};

template<typename T>
using SecureStoreResult = common::Result<T, SecureStoreError>;

/// Secrets (tokens, API keys) that must never land in a plain file or a log.
class SecureStore
{
public:
    virtual ~SecureStore() = default;

    /// The stored value, or nothing when the key holds none.
    virtual QCoro::Task<SecureStoreResult<std::optional<QString>>> read(QString key) = 0;
    virtual QCoro::Task<SecureStoreResult<void>> write(QString key, QString value) = 0;
    /// Removing a key that holds nothing succeeds.
    virtual QCoro::Task<SecureStoreResult<void>> remove(QString key) = 0;

    /// True once the store found no keychain service: what it keeps ends with the process.
    [[nodiscard]] virtual bool keepsSecretsOnlyUntilExit() const { return false; }
};

/// What a page that stores a secret says while the registered store keeps secrets only until
/// the application closes; none otherwise.
[[nodiscard]] std::optional<QString> secretsEndWithTheApplicationNote();

/// The same for the store the page keeps its secrets in; none without a store.
[[nodiscard]] std::optional<QString> secretsEndWithTheApplicationNote(const SecureStore *store);

/// The product's store: the system keychain, or, where no keychain service runs (headless),
/// memory only, with a warning.
[[nodiscard]] std::shared_ptr<SecureStore> createSecureStore();

} // namespace tavrolo::platform
