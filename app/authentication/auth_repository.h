#pragma once

#include "authentication/auth_failure.h"
#include "authentication/auth_types.h"
#include "authentication/broadcast_stream.h"
#include "common/result.h"

#include <qcoro/qcorotask.h>

#include <functional>

namespace tavrolo::authentication {

template<typename T>
using AuthResult = common::Result<T, AuthFailure>;

/// The boundary to the hosted authentication service. The asynchronous operations never
/// throw: every error comes back as an AuthFailure.
class AuthRepository
{
public:
    virtual ~AuthRepository() = default;

    virtual QCoro::Task<AuthResult<AuthResponse>> signInWithEmailAndPassword(QString email,
                                                                             QString password) = 0;
    virtual QCoro::Task<AuthResult<AuthResponse>> signUpWithEmailAndPassword(QString email,
                                                                             QString password) = 0;
    virtual QCoro::Task<AuthResult<void>> signOut() = 0;
    virtual QCoro::Task<AuthResult<void>> refreshSession() = 0;

    [[nodiscard]] virtual bool isSessionExpired() const = 0;
    [[nodiscard]] virtual std::optional<AuthUser> getCurrentUser() const = 0;
    [[nodiscard]] virtual std::optional<AuthSession> getCurrentSession() const = 0;
    [[nodiscard]] virtual std::optional<QString> getCurrentToken() const = 0;

    /// Completes once a stored session has been restored (at once where nothing is restored).
    virtual QCoro::Task<void> waitUntilRestored() { co_return; }

    /// Listens to the sign-in state; see each implementation for what a new listener gets first.
    [[nodiscard]] virtual StreamSubscription
    authStateChanges(std::function<void(const AuthStateChange &)> listener) = 0;
};

} // namespace tavrolo::authentication
