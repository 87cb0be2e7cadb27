/*
 * Maps each failure kind to a log name and a fixed text for the user, and authentication events to
 * names for the log. Both lookups by kind read one table, and the members of AuthFailure build on
 * the free functions. A failure's own message appears only in toString(); its cause appears in
 * neither text.
 */
#include "authentication/auth_failure.h"

#include "authentication/auth_types.h"
#include "common/keyed_rows.h"

#include <array>

namespace tavrolo::authentication {

namespace {
// The pointers refer to string literals, which live for the whole run, so rows can be constexpr
// and need no ownership.
struct KindText
{
    AuthFailureKind kind;
    const char *name;
    const char *userMessage;
};

// The Unknown row must stay last, because textOf() passes the last row as its fallback. The
// array's size is deduced, so a new kind needs just one more row.
constexpr std::array kindTexts{
    KindText{AuthFailureKind::InvalidCredentials,
             "InvalidCredentialsFailure",
             "Invalid email or password"},
    KindText{AuthFailureKind::EmailNotConfirmed,
             "EmailNotConfirmedFailure",
             "Please verify your email address first"},
    KindText{AuthFailureKind::UserDisabled,
             "UserDisabledFailure",
             "This account has been disabled. Please contact support."},
    KindText{AuthFailureKind::RateLimited,
             "RateLimitedFailure",
             "Too many login attempts. Please try again later."},
    KindText{
        AuthFailureKind::Network, "NetworkFailure", "Couldn't reach the server. Please try again."},
    KindText{AuthFailureKind::NoSession,
             "NoSessionFailure",
             "Sign-in could not be completed. Please try again."},
    KindText{AuthFailureKind::SessionExpired,
             "SessionExpiredFailure",
             "Your session has expired. Please sign in again."},
    KindText{AuthFailureKind::UserAlreadyExists,
             "UserAlreadyExistsFailure",
             "An account with this email already exists."},
    KindText{AuthFailureKind::WeakPassword,
             "WeakPasswordFailure",
             "Password is too weak. Please use a stronger password."},
    KindText{AuthFailureKind::EmailNotAllowed,
             "EmailNotAllowedFailure",
             "This email is not allowed. Please use a different email."},
    KindText{AuthFailureKind::SignupDisabled,
             "SignupDisabledFailure",
             "Registration is currently disabled."},
    KindText{AuthFailureKind::InvalidEmail,
             "InvalidEmailFailure",
             "Please enter a valid email address."},
    KindText{AuthFailureKind::NotConfigured,
             "NotConfiguredFailure",
             "Sign-in is not available: this build has no sign-in server configured."},
    KindText{
        AuthFailureKind::Unknown, "UnknownAuthFailure", "Something went wrong. Please try again."},
};

const KindText &textOf(AuthFailureKind kind)
{
    return common::rowWithKey<KindText>(kindTexts, &KindText::kind, kind, kindTexts.back());
}
} // namespace

QString userMessage(AuthFailureKind kind)
{
    return QString::fromUtf8(textOf(kind).userMessage);
}

QString kindName(AuthFailureKind kind)
{
    return QString::fromUtf8(textOf(kind).name);
}

QString AuthFailure::userMessage() const
{
    // The namespace is required: inside this member the plain name finds the member itself, which
    // takes no argument, and the call would not compile.
    return authentication::userMessage(kind);
}

QString AuthFailure::toString() const
{
    // A NoSession failure with the message "No session created" gives "NoSessionFailure(No session
    // created)".
    return kindName(kind) + QLatin1Char('(') + message + QLatin1Char(')');
}

QString toString(AuthChangeEvent event)
{
    // Without a default label a compiler can warn about an enumerator that has no case. The empty
    // string after the switch serves values outside the enumeration.
    switch (event) {
    case AuthChangeEvent::InitialSession:
        return QStringLiteral("AuthChangeEvent.initialSession");
    case AuthChangeEvent::SignedIn:
        return QStringLiteral("AuthChangeEvent.signedIn");
    case AuthChangeEvent::SignedOut:
        return QStringLiteral("AuthChangeEvent.signedOut");
    case AuthChangeEvent::TokenRefreshed:
        return QStringLiteral("AuthChangeEvent.tokenRefreshed");
    case AuthChangeEvent::Other:
        return QStringLiteral("AuthChangeEvent.other");
    }
    return {};
}

} // namespace tavrolo::authentication
