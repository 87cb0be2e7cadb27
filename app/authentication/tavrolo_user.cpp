/*
 * Converts users and their integrations between JSON and value types, and gives users equality,
 * hashing and a text form. Reading is strict about structure and dates and lenient about a user's
 * text fields: a missing date rejects the whole user, a missing name becomes empty.
 * TavroloUserInfo builds on TavroloUser for its user part, so a rejected user rejects the whole
 * info.
 */
#include "authentication/tavrolo_user.h"

#include "common/json_array_of.h"
#include "common/json_member.h"
#include "common/json_text.h"

#include <QHashFunctions>

namespace tavrolo::authentication {

namespace {
using Json = nlohmann::ordered_json;

QString textOrEmpty(const Json &map, const char *key)
{
    return common::jsonTextMember(map, key).value_or(QString());
}

// Empty both when the member has no text and when the text does not parse, so callers cannot tell
// the two apart.
std::optional<common::DateTime> dateAt(const Json &map, const char *key)
{
    const auto text = common::jsonTextMember(map, key);
    return text ? common::DateTime::tryParse(*text) : std::nullopt;
}

// Keeps the key in the output with a JSON null instead of leaving it out.
Json nullable(const std::optional<QString> &text)
{
    return text ? Json(text->toStdString()) : Json(nullptr);
}
} // namespace

Json IntegrationWithMethod::toMap() const
{
    return Json{{"name", name.toStdString()}, {"method", "oauth"}};
}

std::optional<TavroloUser> TavroloUser::fromMap(const Json &map)
{
    if (!map.is_object())
        return std::nullopt;
    const auto createdAt = dateAt(map, "createdAt");
    const auto updatedAt = dateAt(map, "updatedAt");
    if (!createdAt || !updatedAt)
        return std::nullopt;
    TavroloUser user;
    user.id = textOrEmpty(map, "id");
    user.email = textOrEmpty(map, "email");
    user.displayName = textOrEmpty(map, "displayName");
    user.createdAt = *createdAt;
    user.updatedAt = *updatedAt;
    const auto *polar = common::presentJsonMember(map, "polarUserId");
    if (polar) {
        // An id that is not a string is kept as its JSON text, so the number 42 becomes "42".
        // Strings are read directly because dump() would put quotes around them.
        user.polarUserId = polar->is_string() ? QString::fromStdString(polar->get<std::string>())
                                              : QString::fromStdString(polar->dump());
    }
    return user;
}

Json TavroloUser::toMap() const
{
    return Json{{"id", id.toStdString()},
                {"email", email.toStdString()},
                {"displayName", displayName.toStdString()},
                {"createdAt", createdAt.toIso8601String().toStdString()},
                {"updatedAt", updatedAt.toIso8601String().toStdString()},
                {"polarUserId", nullable(polarUserId)}};
}

QString TavroloUser::toJson() const
{
    return QString::fromStdString(toMap().dump());
}

QString TavroloUser::toString() const
{
    return QStringLiteral("TavroloUser(id: ") + id + QStringLiteral(", email: ") + email
           + QStringLiteral(", displayName: ") + displayName + QStringLiteral(", createdAt: ")
           + createdAt.toString() + QStringLiteral(", updatedAt: ") + updatedAt.toString()
           + QLatin1Char(')');
}

// polarUserId takes no part, so users that differ only there are equal. qHash() must not use a
// field that is left out here, or equal users could get different hashes.
bool TavroloUser::operator==(const TavroloUser &other) const
{
    return id == other.id && email == other.email && displayName == other.displayName
           && createdAt == other.createdAt && updatedAt == other.updatedAt;
}

std::size_t qHash(const TavroloUser &user, std::size_t seed)
{
    // Dates enter the hash as microseconds since the epoch, so it does not depend on how they are
    // written as text.
    return qHashMulti(seed,
                      user.id,
                      user.email,
                      user.displayName,
                      user.createdAt.microsecondsSinceEpoch(),
                      user.updatedAt.microsecondsSinceEpoch());
}

// Expects the integrations as a plain list of names, such as ["a", "b"], and gives each the method
// Oauth.
std::optional<TavroloUserInfo> TavroloUserInfo::fromApiMap(const Json &map)
{
    if (!map.is_object())
        return std::nullopt;
    const auto userMap = map.find("user");
    const auto list = map.find("integrations");
    if (userMap == map.end() || !userMap->is_object() || list == map.end() || !list->is_array())
        return std::nullopt;
    auto user = TavroloUser::fromMap(*userMap);
    if (!user)
        return std::nullopt;
    TavroloUserInfo info{std::move(*user), {}};
    for (const Json &name : *list) {
        // One entry that is not a string rejects the whole answer, so callers never get a partial
        // list.
        if (!name.is_string())
            return std::nullopt;
        info.integrations.push_back(IntegrationWithMethod{
            QString::fromStdString(name.get<std::string>()), IntegrationMethod::Oauth});
    }
    return info;
}

// Writes each integration as an object with name and method, not as the bare name that
// fromApiMap() reads; a non-empty list written here is therefore not accepted there.
Json TavroloUserInfo::toMap() const
{
    return Json{
        {"user", user.toMap()},
        {"integrations", common::jsonArrayOf<Json>(integrations, &IntegrationWithMethod::toMap)}};
}

QString TavroloUserInfo::toJson() const
{
    return QString::fromStdString(toMap().dump());
}

QString TavroloUserInfo::toString() const
{
    QStringList names;
    for (const auto &integration : integrations)
        names << QStringLiteral("IntegrationWithMethod(name: ") + integration.name
                     + QStringLiteral(", method: oauth)");
    return QStringLiteral("TavroloUserInfo(user: ") + user.toString()
           + QStringLiteral(", integrations: [") + names.join(QStringLiteral(", "))
           + QStringLiteral("])");
}

} // namespace tavrolo::authentication
