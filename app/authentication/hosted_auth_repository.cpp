/*
 * Forwards authentication calls to the shared HostedAuthClient and turns its answers into the
 * application's own types, so callers deal with AuthFailure and AuthSession instead of the
 * service's errors and sessions. The request coroutines follow one path: await the client, map and
 * log a failure through mapAuthException, convert a success where it carries data, and turn a
 * thrown std::exception into a failure of kind Unknown. The getters and the state stream convert
 * the client's current state on the way out, and nothing is cached here.
 */
#include "authentication/hosted_auth_repository.h"

#include "authentication/hosted_auth_client.h"
#include "logging/log_manager.h"

#include <array>

namespace tavrolo::authentication {

namespace {
// Pairs one error code of the service with the failure kind reported for it. The code points to a
// string literal, which lets the table be constexpr.
struct CodeRule
{
    const char *code;
    AuthFailureKind kind;
};

// Codes are compared whole and with case, and none appears twice, so the order of the rows has no
// effect. Several codes may share a kind: session_expired, session_not_found and session_missing
// all become SessionExpired. A code without a row is left to the later steps of mapAuthException.
constexpr std::array codeRules{
    CodeRule{"invalid_credentials", AuthFailureKind::InvalidCredentials},
    CodeRule{"email_not_confirmed", AuthFailureKind::EmailNotConfirmed},
    CodeRule{"user_banned", AuthFailureKind::UserDisabled},
    CodeRule{"over_request_rate_limit", AuthFailureKind::RateLimited},
    CodeRule{"over_email_send_rate_limit", AuthFailureKind::RateLimited},
    CodeRule{"email_exists", AuthFailureKind::UserAlreadyExists},
    CodeRule{"user_already_exists", AuthFailureKind::UserAlreadyExists},
    CodeRule{"weak_password", AuthFailureKind::WeakPassword},
    CodeRule{"same_password", AuthFailureKind::WeakPassword},
    CodeRule{"signup_disabled", AuthFailureKind::SignupDisabled},
    CodeRule{"email_provider_disabled", AuthFailureKind::EmailNotAllowed},
    CodeRule{"provider_disabled", AuthFailureKind::EmailNotAllowed},
    CodeRule{"session_expired", AuthFailureKind::SessionExpired},
    CodeRule{"session_not_found", AuthFailureKind::SessionExpired},
    CodeRule{"session_missing", AuthFailureKind::SessionExpired},
    CodeRule{"request_timeout", AuthFailureKind::Network},
    CodeRule{"not_configured", AuthFailureKind::NotConfigured},
};

// Matched as substrings of a lowercased message, so new entries must be lowercase. "Connection
// refused" matches through "connection".
constexpr std::array networkWords{"network", "connection", "timeout", "socket", "fetch"};

// Judges the kind by the wording, as the last resort for an error that has a status but no listed
// code. The first test that matches wins.
AuthFailureKind kindForMessage(const QString &message)
{
    const QString lower = message.toLower();
    const auto has = [&lower](const char *word) { return lower.contains(QLatin1String(word)); };
    if (has("invalid") && has("credential"))
        return AuthFailureKind::InvalidCredentials;
    // Must follow the credentials test: "Invalid email credentials" is InvalidCredentials, while
    // "Email address is invalid" is InvalidEmail.
    if (has("email") && has("invalid"))
        return AuthFailureKind::InvalidEmail;
    if (std::any_of(networkWords.begin(), networkWords.end(), has))
        return AuthFailureKind::Network;
    return AuthFailureKind::Unknown;
}

QString describe(const HostedAuthError &error)
{
    // The three-argument arg() fills all places in one pass, so a "%2" inside the service's
    // message stays as it is; chained calls would replace it.
    return QStringLiteral("AuthException(message: %1, statusCode: %2, code: %3)")
        .arg(error.message,
             error.status.value_or(QStringLiteral("null")),
             error.code.value_or(QStringLiteral("null")));
}

} // namespace

AuthUser toAuthUser(const HostedUser &user)
{
    return AuthUser{user.id, user.email};
}

// Carries over only the access token and the user; the refresh token and the expiry stay with the
// client's session. A session without a user is still converted.
AuthSession toAuthSession(const HostedSession &session)
{
    return AuthSession{session.accessToken,
                       session.user ? std::optional<AuthUser>(toAuthUser(*session.user))
                                    : std::nullopt};
}

AuthChangeEvent toAuthChangeEvent(HostedAuthEvent event)
{
    // There is no default label, so compilers can warn when a new HostedAuthEvent has no case
    // here. Events that merely break are reported as Other.
    switch (event) {
    case HostedAuthEvent::InitialSession:
        return AuthChangeEvent::InitialSession;
    case HostedAuthEvent::SignedIn:
        return AuthChangeEvent::SignedIn;
    case HostedAuthEvent::SignedOut:
        return AuthChangeEvent::SignedOut;
    case HostedAuthEvent::TokenRefreshed:
        return AuthChangeEvent::TokenRefreshed;
    case HostedAuthEvent::PasswordRecovery:
    case HostedAuthEvent::UserUpdated:
    case HostedAuthEvent::UserDeleted:
    case HostedAuthEvent::MfaChallengeVerified:
        break;
    }
    return AuthChangeEvent::Other;
}

// Looks at the code first, then at whether there is a status, then at the message. The code
// "user_banned" gives UserDisabled whatever the message says; status "500" with no code and the
// message "Database error" ends as Unknown.
AuthFailure HostedAuthRepository::mapAuthException(const HostedAuthError &error)
{
    AuthFailure failure{AuthFailureKind::Unknown, error.message, describe(error)};
    if (error.code) {
        for (const CodeRule &rule : codeRules) {
            if (*error.code == QLatin1String(rule.code)) {
                failure.kind = rule.kind;
                return failure;
            }
        }
    }
    // No status means that the service did not answer. This must come after the code lookup, or
    // not_configured, which fails without a request, would be reported as Network.
    if (!error.status) {
        failure.kind = AuthFailureKind::Network;
        return failure;
    }
    failure.kind = kindForMessage(error.message);
    return failure;
}

HostedAuthRepository::HostedAuthRepository(std::shared_ptr<HostedAuthClient> client)
    : m_client(std::move(client))
{}

namespace {
AuthResponse toAuthResponse(const HostedAuthResponse &response)
{
    return AuthResponse{response.session ? std::optional(toAuthSession(*response.session))
                                         : std::nullopt,
                        response.user ? std::optional(toAuthUser(*response.user)) : std::nullopt};
}

AuthFailure logServiceError(const QString &text, const HostedAuthError &error)
{
    const AuthFailure failure = HostedAuthRepository::mapAuthException(error);
    logging::getLogger().error(text, describe(error));
    return failure;
}

// The exception's text becomes the failure's details unchanged, and its message with a prefix.
AuthFailure logUnexpected(const QString &text, const std::exception &error)
{
    const QString what = QString::fromUtf8(error.what());
    logging::getLogger().error(text, what);
    return AuthFailure{AuthFailureKind::Unknown, QStringLiteral("Unexpected error: ") + what, what};
}
} // namespace

QCoro::Task<AuthResult<AuthResponse>>
HostedAuthRepository::signInWithEmailAndPassword(QString email, QString password)
{
    // The await has to stay inside the try block, because an exception thrown in the client's task
    // is rethrown at the co_await.
    try {
        const auto answer = co_await m_client->signInWithPassword(email, password);
        if (answer.isFailure())
            co_return common::Failure{
                logServiceError(QStringLiteral("Authentication failed"), *answer.errorOrNull())};
        const HostedAuthResponse response = *answer.dataOrNull();
        // A sign-in is useful only with a session, so an answer without one becomes a failure even
        // though the client reported success.
        if (!response.session)
            co_return common::Failure{AuthFailure{
                AuthFailureKind::NoSession, QStringLiteral("No session created"), std::nullopt}};
        co_return common::Success{toAuthResponse(response)};
    } catch (const std::exception &e) {
        co_return common::Failure{
            logUnexpected(QStringLiteral("Unexpected error during sign in"), e)};
    }
}

QCoro::Task<AuthResult<AuthResponse>>
HostedAuthRepository::signUpWithEmailAndPassword(QString email, QString password)
{
    try {
        const auto answer = co_await m_client->signUp(email, password);
        if (answer.isFailure())
            co_return common::Failure{
                logServiceError(QStringLiteral("Sign up failed"), *answer.errorOrNull())};
        // Unlike sign-in, a sign-up without a session is passed on as a success with an empty
        // session, so callers must check for it.
        co_return common::Success{toAuthResponse(*answer.dataOrNull())};
    } catch (const std::exception &e) {
        co_return common::Failure{
            logUnexpected(QStringLiteral("Unexpected error during sign up"), e)};
    }
}

QCoro::Task<AuthResult<void>> HostedAuthRepository::signOut()
{
    try {
        const auto answer = co_await m_client->signOut();
        if (answer.isFailure())
            co_return common::Failure{
                logServiceError(QStringLiteral("Sign out failed"), *answer.errorOrNull())};
        co_return common::noValueSuccess;
    } catch (const std::exception &e) {
        co_return common::Failure{
            logUnexpected(QStringLiteral("Unexpected error during sign out"), e)};
    }
}

QCoro::Task<AuthResult<void>> HostedAuthRepository::refreshSession()
{
    try {
        const auto answer = co_await m_client->refreshSession();
        if (answer.isFailure())
            co_return common::Failure{
                logServiceError(QStringLiteral("Session refresh failed"), *answer.errorOrNull())};
        // The renewed session is not returned; callers read it through getCurrentSession() or
        // getCurrentToken().
        co_return common::noValueSuccess;
    } catch (const std::exception &e) {
        co_return common::Failure{
            logUnexpected(QStringLiteral("Unexpected error refreshing session"), e)};
    }
}

QCoro::Task<void> HostedAuthRepository::waitUntilRestored()
{
    co_await m_client->waitUntilInitialized();
}

// Having no session counts as expired. The time comes from the client's clock, so this check
// follows the clock given in its options.
bool HostedAuthRepository::isSessionExpired() const
{
    const auto &session = m_client->currentSession();
    return !session || session->isExpired(m_client->now());
}

std::optional<AuthUser> HostedAuthRepository::getCurrentUser() const
{
    const auto user = m_client->currentUser();
    return user ? std::optional(toAuthUser(*user)) : std::nullopt;
}

std::optional<AuthSession> HostedAuthRepository::getCurrentSession() const
{
    const auto &session = m_client->currentSession();
    return session ? std::optional(toAuthSession(*session)) : std::nullopt;
}

// Hands out the access token without looking at its expiry; isSessionExpired() answers that
// separately.
std::optional<QString> HostedAuthRepository::getCurrentToken() const
{
    const auto &session = m_client->currentSession();
    return session ? std::optional(session->accessToken) : std::nullopt;
}

StreamSubscription
HostedAuthRepository::authStateChanges(std::function<void(const AuthStateChange &)> listener)
{
    // The lambda owns the listener and does not capture this repository, so a running subscription
    // does not depend on the repository's lifetime.
    return m_client->onAuthStateChange(
        [listener = std::move(listener)](const HostedAuthState &state) {
            listener(AuthStateChange{toAuthChangeEvent(state.event),
                                     state.session ? std::optional(toAuthSession(*state.session))
                                                   : std::nullopt});
        });
}

} // namespace tavrolo::authentication
