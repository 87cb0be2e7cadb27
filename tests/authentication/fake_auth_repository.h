#pragma once

#include "authentication/auth_repository.h"
#include "runtime/clock.h"

#include <QString>

#include <utility>

namespace tavrolo::authentication::testing {

/// A scripted repository: a session that tests set directly, counted calls, and a refresh
/// that optionally takes a while and hands out a new token.
class FakeAuthRepository final : public AuthRepository
{
public:
    FakeAuthRepository()
        : m_changes(true)
    {}

    QCoro::Task<AuthResult<AuthResponse>> signInWithEmailAndPassword(QString email,
                                                                     QString password) override
    {
        ++signIns;
        return answerCredentials(std::move(email), std::move(password));
    }

    QCoro::Task<AuthResult<AuthResponse>> signUpWithEmailAndPassword(QString email,
                                                                     QString password) override
    {
        ++signUps;
        return answerCredentials(std::move(email), std::move(password));
    }

    QCoro::Task<AuthResult<void>> signOut() override
    {
        ++signOuts;
        session.reset();
        co_return common::noValueSuccess;
    }

    QCoro::Task<AuthResult<void>> refreshSession() override
    {
        ++refreshes;
        if (refreshDelay.count() > 0)
            co_await runtime::Clock::shared()->sleep(refreshDelay);
        if (!refreshedToken) {
            co_return common::Failure{AuthFailure{
                AuthFailureKind::SessionExpired, QStringLiteral("refresh refused"), std::nullopt}};
        }
        session = AuthSession{*refreshedToken, user()};
        expired = false;
        co_return common::noValueSuccess;
    }

    [[nodiscard]] bool isSessionExpired() const override { return !session || expired; }

    [[nodiscard]] std::optional<AuthUser> getCurrentUser() const override { return user(); }

    [[nodiscard]] std::optional<AuthSession> getCurrentSession() const override
    {
        ++sessionReads;
        return session;
    }

    [[nodiscard]] std::optional<QString> getCurrentToken() const override
    {
        ++tokenReads;
        return session ? std::optional(session->accessToken) : std::nullopt;
    }

    [[nodiscard]] StreamSubscription
    authStateChanges(std::function<void(const AuthStateChange &)> listener) override
    {
        return m_changes.listen(std::move(listener));
    }

    void announce(const AuthStateChange &change) { m_changes.add(change); }

    [[nodiscard]] std::optional<AuthUser> user() const
    {
        return session ? session->user : std::nullopt;
    }

    std::optional<AuthSession> session;
    bool expired = false;
    std::optional<QString> refreshedToken;
    std::chrono::milliseconds refreshDelay{0};
    AuthResult<AuthResponse> signInOutcome = common::Failure{AuthFailure{}};
    int signIns = 0;
    int signUps = 0;
    /// The e-mail and password of the last sign-in or sign-up, as they reached the service.
    std::pair<QString, QString> lastCredentials;
    int signOuts = 0;
    int refreshes = 0;
    mutable int tokenReads = 0;
    mutable int sessionReads = 0;

private:
    // Sign-in and sign-up answer alike: the scripted outcome, the credentials kept.
    QCoro::Task<AuthResult<AuthResponse>> answerCredentials(QString email, QString password)
    {
        lastCredentials = {std::move(email), std::move(password)};
        AuthResult<AuthResponse> copy = signInOutcome;
        co_return copy;
    }

    BroadcastStream<AuthStateChange> m_changes;
};

inline AuthSession sessionWithToken(const QString &token)
{
    return AuthSession{token, AuthUser{QStringLiteral("user-1"), QStringLiteral("a@b.fi")}};
}

} // namespace tavrolo::authentication::testing
