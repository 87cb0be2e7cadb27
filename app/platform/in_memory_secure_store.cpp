/*
 * Keeps secrets in a hash through coroutines that await nothing and report success for each call.
 */
#include "platform/in_memory_secure_store.h"

namespace tavrolo::platform {

QCoro::Task<SecureStoreResult<std::optional<QString>>> InMemorySecureStore::read(QString key)
{
    const auto it = m_values.constFind(key);
    // An absent key gives a success holding an empty optional, which callers can tell from a
    // stored empty text.
    co_return common::Success{it == m_values.constEnd() ? std::optional<QString>()
                                                        : std::optional<QString>(*it)};
}

QCoro::Task<SecureStoreResult<void>> InMemorySecureStore::write(QString key, QString value)
{
    m_values.insert(key, value);
    co_return common::noValueSuccess;
}

QCoro::Task<SecureStoreResult<void>> InMemorySecureStore::remove(QString key)
{
    m_values.remove(key);
    co_return common::noValueSuccess;
}

} // namespace tavrolo::platform
