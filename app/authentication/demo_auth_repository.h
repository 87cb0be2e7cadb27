/*
 * Stands in for the hosted service with a state that never holds a user, session or token, so
 * callers can run the same code paths while staying signed out.
 */
#pragma once

#include "authentication/auth_repository.h"

namespace tavrolo::authentication {

/// Offline: refuses every sign-in. Its stream replays nothing and carries only sign-outs.
class DemoAuthRepository final : public AuthRepository
{
public:
    DemoAuthRepository();

    QCoro::Task<AuthResult<AuthResponse>> signInWithEmailAndPassword(QString email,
                                                                     QString password) override;
    QCoro::Task<AuthResult<AuthResponse>> signUpWithEmailAndPassword(QString email,
                                                                     QString password) override;
    QCoro::Task<AuthResult<void>> signOut() override;
    QCoro::Task<AuthResult<void>> refreshSession() override;

    // Agrees with the empty getters below: there is no session that could still be valid.
    [[nodiscard]] bool isSessionExpired() const override { return true; }

    [[nodiscard]] std::optional<AuthUser> getCurrentUser() const override { return std::nullopt; }

    [[nodiscard]] std::optional<AuthSession> getCurrentSession() const override
    {
        return std::nullopt;
    }

    [[nodiscard]] std::optional<QString> getCurrentToken() const override { return std::nullopt; }

    [[nodiscard]] StreamSubscription
    authStateChanges(std::function<void(const AuthStateChange &)> listener) override;

private:
    // Created without replay, so a listener added after a sign-out is not told of it.
    // Subscriptions come from authStateChanges() and end when their holder drops them.
    BroadcastStream<AuthStateChange> m_changes;
};

} // namespace tavrolo::authentication
