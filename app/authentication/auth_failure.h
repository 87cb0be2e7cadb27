#pragma once

#include <QString>

#include <optional>

namespace tavrolo::authentication {

enum class AuthFailureKind {
    InvalidCredentials,
    EmailNotConfirmed,
    UserDisabled,
    RateLimited,
    Network,
    NoSession,
    SessionExpired,
    UserAlreadyExists,
    WeakPassword,
    EmailNotAllowed,
    SignupDisabled,
    InvalidEmail,
    /// This build names no sign-in server: no request was sent.
    NotConfigured,
    Unknown,
};

/// The typed failure of every authentication operation. The message is for the log; the user
/// message is fixed per kind and shown unchanged.
struct AuthFailure
{
    AuthFailureKind kind = AuthFailureKind::Unknown;
    QString message;
    /// The text of the error that led to it; absent for the fixed failures.
    std::optional<QString> cause;

    [[nodiscard]] QString userMessage() const;
    /// "InvalidCredentialsFailure(message)" and so on.
    [[nodiscard]] QString toString() const;
};

[[nodiscard]] QString userMessage(AuthFailureKind kind);
/// "InvalidCredentialsFailure" and so on.
[[nodiscard]] QString kindName(AuthFailureKind kind);

} // namespace tavrolo::authentication
