#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>

namespace tavrolo::settings {

/// The root address of the public OpenRouteService API.
inline constexpr char publicOpenRouteServiceUrl[] = "https://api.openrouteservice.org";

/// The local HTTP API server, under "httpServer". The password lives in the secure store; the
/// map form never holds it.
struct HttpServerSettings
{
    static constexpr int defaultPort = 19001;

    bool enabled = false;
    int port = defaultPort;
    std::optional<QString> username;
    std::optional<QString> password;
    /// Keys of a stored object this build does not read, written back unchanged.
    nlohmann::ordered_json otherKeys = nlohmann::ordered_json::object();

    /// A wrongly typed key reads as its default with a warning; a stored password is read.
    static HttpServerSettings fromMap(const nlohmann::ordered_json &map);
    [[nodiscard]] nlohmann::ordered_json toMap() const;
    /// The password only as "[HIDDEN]".
    [[nodiscard]] QString toString() const;
    [[nodiscard]] std::size_t hash() const;

    bool operator==(const HttpServerSettings &other) const
    {
        return enabled == other.enabled && port == other.port && username == other.username
               && password == other.password;
    }
};

/// The user's own OpenRouteService access, under "openRouteService". The API key lives in the
/// secure store; the map form never holds it.
struct OpenRouteServiceSettings
{
    bool enabled = false;
    QString apiKey;
    QString baseUrl = QString::fromLatin1(publicOpenRouteServiceUrl);
    nlohmann::ordered_json otherKeys = nlohmann::ordered_json::object();

    static OpenRouteServiceSettings fromMap(const nlohmann::ordered_json &map);
    [[nodiscard]] nlohmann::ordered_json toMap() const;
    /// A set key only as "[HIDDEN]".
    [[nodiscard]] QString toString() const;
    [[nodiscard]] std::size_t hash() const;

    /// The trimmed address, the public one when blank, with one trailing "/" removed.
    [[nodiscard]] QString normalizedBaseUrl() const;

    bool operator==(const OpenRouteServiceSettings &other) const
    {
        return enabled == other.enabled && apiKey == other.apiKey && baseUrl == other.baseUrl;
    }
};

} // namespace tavrolo::settings
