/*
 * Reads and writes the HTTP server and route service settings as JSON maps, with log text and
 * hashes for both. Secrets go one way: fromMap takes a stored password or API key into memory, and
 * toMap leaves it out. Keys not known here are carried through otherKeys.
 */
#include "features/settings/service_settings.h"

#include "features/settings/internal/hash_combine.h"
#include "features/settings/internal/settings_reading.h"

#include <limits>

namespace tavrolo::settings {

using internal::Json;
using internal::SectionReader;

HttpServerSettings HttpServerSettings::fromMap(const Json &map)
{
    const SectionReader reader(map, QStringLiteral("httpServer"));
    HttpServerSettings settings;
    settings.enabled = reader.readBool("enabled", false);
    // The limits are those of int, so that the value fits the cast; they are not the range of
    // valid ports.
    settings.port = static_cast<int>(reader.readInteger(
        "port", defaultPort, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    settings.username = reader.readOptionalText("username");
    settings.password = reader.readOptionalText("password");
    // "password" is listed although toMap never writes it. As an unknown key it would return to
    // the document through otherKeys.
    settings.otherKeys = internal::otherKeys(map, {"enabled", "port", "username", "password"});
    return settings;
}

Json HttpServerSettings::toMap() const
{
    Json map{{"enabled", enabled}, {"port", port}, {"username", internal::optionalText(username)}};
    internal::appendOtherKeys(map, otherKeys);
    return map;
}

QString HttpServerSettings::toString() const
{
    // A password that is set but empty still shows as "[HIDDEN]"; only an absent one shows "null".
    return QStringLiteral("HttpServerSettings(enabled: ") + internal::boolText(enabled)
           + QStringLiteral(", port: ") + QString::number(port) + QStringLiteral(", username: ")
           + internal::optionalShown(username) + QStringLiteral(", password: ")
           + (password ? QStringLiteral("[HIDDEN]") : QStringLiteral("null")) + u')';
}

std::size_t HttpServerSettings::hash() const
{
    return internal::combineHashes(enabled, port, username, password);
}

OpenRouteServiceSettings OpenRouteServiceSettings::fromMap(const Json &map)
{
    const SectionReader reader(map, QStringLiteral("openRouteService"));
    OpenRouteServiceSettings settings;
    settings.enabled = reader.readBool("enabled", false);
    settings.apiKey = reader.readText("apiKey", QString());
    settings.baseUrl = reader.readText("baseUrl", QString::fromLatin1(publicOpenRouteServiceUrl));
    // "apiKey" is listed for the same reason as the password above: otherwise otherKeys would
    // write it back.
    settings.otherKeys = internal::otherKeys(map, {"enabled", "apiKey", "baseUrl"});
    return settings;
}

Json OpenRouteServiceSettings::toMap() const
{
    Json map{{"enabled", enabled}, {"baseUrl", baseUrl.toStdString()}};
    internal::appendOtherKeys(map, otherKeys);
    return map;
}

QString OpenRouteServiceSettings::toString() const
{
    return QStringLiteral("OpenRouteServiceSettings(enabled: ") + internal::boolText(enabled)
           + QStringLiteral(", apiKey: ")
           + (apiKey.isEmpty() ? QString() : QStringLiteral("[HIDDEN]"))
           + QStringLiteral(", baseUrl: ") + baseUrl + u')';
}

std::size_t OpenRouteServiceSettings::hash() const
{
    return internal::combineHashes(enabled, apiKey, baseUrl);
}

QString OpenRouteServiceSettings::normalizedBaseUrl() const
{
    // Works on a copy, so baseUrl keeps what was entered and toMap writes that. Trimming comes
    // first, or a blank after the slash would hide it: "host/ors/ " becomes "host/ors". A blank
    // address gives the public service, and just one trailing slash is removed.
    QString url = baseUrl.trimmed();
    if (url.isEmpty())
        url = QString::fromLatin1(publicOpenRouteServiceUrl);
    if (url.endsWith(u'/'))
        url.chop(1);
    return url;
}

} // namespace tavrolo::settings
