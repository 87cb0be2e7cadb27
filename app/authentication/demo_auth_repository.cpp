/*
 * Answers the authentication calls without any network: sign-in, sign-up and refresh complete with
 * the same fixed failure, while sign-out succeeds and is announced to the listeners.
 */
#include "authentication/demo_auth_repository.h"

namespace tavrolo::authentication {

namespace {
// Carries no status or code in its last field, so callers have just the kind and the text to go
// by.
AuthFailure demoFailure()
{
    return AuthFailure{AuthFailureKind::Unknown,
                       QStringLiteral("Authentication is disabled in demo mode"),
                       std::nullopt};
}
} // namespace

DemoAuthRepository::DemoAuthRepository()
    : m_changes(false)
{}

QCoro::Task<AuthResult<AuthResponse>> DemoAuthRepository::signInWithEmailAndPassword(QString,
                                                                                     QString)
{
    co_return common::Failure{demoFailure()};
}

QCoro::Task<AuthResult<AuthResponse>> DemoAuthRepository::signUpWithEmailAndPassword(QString,
                                                                                     QString)
{
    co_return common::Failure{demoFailure()};
}

QCoro::Task<AuthResult<void>> DemoAuthRepository::signOut()
{
    // Delivery is queued, so listeners hear of the sign-out on a later turn of the event loop,
    // after this call has returned success.
    m_changes.add(AuthStateChange{AuthChangeEvent::SignedOut, std::nullopt});
    co_return common::noValueSuccess;
}

QCoro::Task<AuthResult<void>> DemoAuthRepository::refreshSession()
{
    co_return common::Failure{demoFailure()};
}

StreamSubscription
DemoAuthRepository::authStateChanges(std::function<void(const AuthStateChange &)> listener)
{
    return m_changes.listen(std::move(listener));
}

} // namespace tavrolo::authentication
