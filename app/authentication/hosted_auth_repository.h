#pragma once

#include "authentication/auth_repository.h"
#include "authentication/hosted_auth_types.h"

#include <memory>

namespace tavrolo::authentication {

class HostedAuthClient;

/// The repository of every normal run: the hosted service's client, with its errors mapped to
/// AuthFailure. Keeps no state of its own.
class HostedAuthRepository final : public AuthRepository
{
public:
    explicit HostedAuthRepository(std::shared_ptr<HostedAuthClient> client);

    QCoro::Task<AuthResult<AuthResponse>> signInWithEmailAndPassword(QString email,
                                                                     QString password) override;
    QCoro::Task<AuthResult<AuthResponse>> signUpWithEmailAndPassword(QString email,
                                                                     QString password) override;
    QCoro::Task<AuthResult<void>> signOut() override;
    QCoro::Task<AuthResult<void>> refreshSession() override;

    QCoro::Task<void> waitUntilRestored() override;

    [[nodiscard]] bool isSessionExpired() const override;
    [[nodiscard]] std::optional<AuthUser> getCurrentUser() const override;
    [[nodiscard]] std::optional<AuthSession> getCurrentSession() const override;
    [[nodiscard]] std::optional<QString> getCurrentToken() const override;

    /// A new listener first receives the latest state (the restored session at start).
    [[nodiscard]] StreamSubscription
    authStateChanges(std::function<void(const AuthStateChange &)> listener) override;

    /// The failure for an error of the service.
    [[nodiscard]] static AuthFailure mapAuthException(const HostedAuthError &error);

private:
    std::shared_ptr<HostedAuthClient> m_client;
};

/// Conversions of the service's values.
[[nodiscard]] AuthUser toAuthUser(const HostedUser &user);
[[nodiscard]] AuthSession toAuthSession(const HostedSession &session);
[[nodiscard]] AuthChangeEvent toAuthChangeEvent(HostedAuthEvent event);

} // namespace tavrolo::authentication
