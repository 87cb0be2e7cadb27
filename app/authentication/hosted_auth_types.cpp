/*
 * Decides when a session counts as expired and converts sessions to and from their JSON form.
 * toJson() and fromJson() must agree on the key names, or a stored session cannot be read back.
 */
#include "authentication/hosted_auth_types.h"

#include "common/json_text.h"

namespace tavrolo::authentication {

namespace {
// Seconds before the stated expiry from which a token counts as expired.
constexpr qint64 expiryMarginSeconds = 10;

} // namespace

bool HostedSession::isExpired(const QDateTime &now) const
{
    // With expiresAt 1000 the token counts as expired from second 990 on, that second included.
    return expiresAt - expiryMarginSeconds <= now.toSecsSinceEpoch();
}

nlohmann::ordered_json HostedSession::toJson() const
{
    nlohmann::ordered_json json{{"access_token", accessToken.toStdString()},
                                {"refresh_token", refreshToken.toStdString()},
                                {"token_type", tokenType.toStdString()},
                                {"expires_at", expiresAt}};
    if (user) {
        json["user"] = {{"id", user->id.toStdString()},
                        {"email",
                         user->email ? nlohmann::ordered_json(user->email->toStdString())
                                     : nlohmann::ordered_json(nullptr)}};
    }
    return json;
}

std::optional<HostedSession> HostedSession::fromJson(const nlohmann::ordered_json &json)
{
    if (!json.is_object())
        return std::nullopt;
    const auto access = common::jsonTextMember(json, "access_token");
    const auto refresh = common::jsonTextMember(json, "refresh_token");
    const auto expires = json.find("expires_at");
    // The refresh token must be present but may be empty, while an empty access token is refused.
    // An expiry given as text or as a fraction is refused too.
    if (!access || access->isEmpty() || !refresh || expires == json.end()
        || !expires->is_number_integer())
        return std::nullopt;
    HostedSession session;
    session.accessToken = *access;
    session.refreshToken = *refresh;
    session.tokenType =
        common::jsonTextMember(json, "token_type").value_or(QStringLiteral("bearer"));
    session.expiresAt = expires->get<qint64>();
    const auto user = json.find("user");
    if (user != json.end() && user->is_object()) {
        // A user without an id is dropped and the session is kept, since the tokens work without
        // it.
        if (const auto id = common::jsonTextMember(*user, "id"))
            session.user = HostedUser{*id, common::jsonTextMember(*user, "email")};
    }
    return session;
}

} // namespace tavrolo::authentication
