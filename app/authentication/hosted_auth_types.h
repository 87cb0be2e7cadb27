#pragma once

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace tavrolo::authentication {

/// A user as the hosted authentication service reports it.
struct HostedUser
{
    QString id;
    std::optional<QString> email;

    bool operator==(const HostedUser &) const = default;
};

/// The service's session: the access token for the backend, the refresh token that renews
/// it, and when the access token expires.
struct HostedSession
{
    QString accessToken;
    QString refreshToken;
    QString tokenType;
    /// Seconds since the Unix epoch.
    qint64 expiresAt = 0;
    std::optional<HostedUser> user;

    /// Expired a little before the stated time, so a token is never sent in its last seconds.
    [[nodiscard]] bool isExpired(const QDateTime &now) const;

    [[nodiscard]] nlohmann::ordered_json toJson() const;
    /// Nothing when the stored form lacks a token or is not an object.
    [[nodiscard]] static std::optional<HostedSession> fromJson(const nlohmann::ordered_json &json);

    bool operator==(const HostedSession &) const = default;
};

struct HostedAuthResponse
{
    std::optional<HostedSession> session;
    std::optional<HostedUser> user;
};

/// An error of the service: its message, the HTTP status as text when it answered, and its
/// error code when it gave one.
struct HostedAuthError
{
    QString message;
    std::optional<QString> status;
    std::optional<QString> code;
};

enum class HostedAuthEvent {
    InitialSession,
    SignedIn,
    SignedOut,
    TokenRefreshed,
    PasswordRecovery,
    UserUpdated,
    UserDeleted,
    MfaChallengeVerified,
};

struct HostedAuthState
{
    HostedAuthEvent event = HostedAuthEvent::InitialSession;
    std::optional<HostedSession> session;
};

} // namespace tavrolo::authentication
