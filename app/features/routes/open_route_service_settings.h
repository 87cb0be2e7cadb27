#pragma once

#include <QString>

namespace tavrolo::routes {

inline constexpr char publicOpenRouteServiceUrl[] = "https://api.openrouteservice.org";

/// The user's own OpenRouteService access.
struct OpenRouteServiceSettings
{
    bool enabled = false;
    QString apiKey;
    QString baseUrl = QString::fromLatin1(publicOpenRouteServiceUrl);

    /// The trimmed address, the public one when blank, with one trailing "/" removed.
    [[nodiscard]] QString normalizedBaseUrl() const
    {
        QString url = baseUrl.trimmed();
        if (url.isEmpty())
            url = QString::fromLatin1(publicOpenRouteServiceUrl);
        if (url.endsWith(u'/'))
            url.chop(1);
        return url;
    }

    bool operator==(const OpenRouteServiceSettings &) const = default;
};

/// Where the route editor reads the OpenRouteService settings, registered in the service
/// registry by the settings document. None registered: the defaults (disabled, no key).
class OpenRouteServiceSettingsSource
{
public:
    virtual ~OpenRouteServiceSettingsSource() = default;

    [[nodiscard]] virtual OpenRouteServiceSettings openRouteServiceSettings() const = 0;
};

} // namespace tavrolo::routes
