#pragma once

#include <QString>

#include <optional>

namespace tavrolo::authentication {

struct AuthUser
{
    QString id;
    std::optional<QString> email;

    bool operator==(const AuthUser &) const = default;
};

struct AuthSession
{
    /// The bearer token for the backend.
    QString accessToken;
    std::optional<AuthUser> user;

    bool operator==(const AuthSession &) const = default;
};

/// The answer to a sign-in or sign-up.
struct AuthResponse
{
    std::optional<AuthSession> session;
    std::optional<AuthUser> user;
};

enum class AuthChangeEvent { InitialSession, SignedIn, SignedOut, TokenRefreshed, Other };

/// "AuthChangeEvent.signedIn" and so on.
[[nodiscard]] QString toString(AuthChangeEvent event);

struct AuthStateChange
{
    AuthChangeEvent event = AuthChangeEvent::Other;
    std::optional<AuthSession> session;
};

} // namespace tavrolo::authentication
