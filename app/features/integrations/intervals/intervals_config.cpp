/*
 * Gives the addresses for reaching Intervals. A site is either the fixed production one or one
 * that forSite has checked, and the API and settings addresses are derived from it on demand. Code
 * that holds just the registry gets its configuration through registeredIntervalsConfig.
 */
#include "features/integrations/intervals/intervals_config.h"

#include "http/secret_transport.h"
#include "runtime/service_registry.h"

namespace tavrolo::intervals {

IntervalsConfig IntervalsConfig::production()
{
    return IntervalsConfig(QUrl(QStringLiteral("https://intervals.icu")));
}

common::Result<IntervalsConfig, QString> IntervalsConfig::forSite(const QUrl &site)
{
    if (!site.isValid() || site.host().isEmpty() || !site.userInfo().isEmpty()
        || (!site.path().isEmpty() && site.path() != QLatin1String("/")) || site.hasQuery()
        || site.hasFragment())
        return common::Failure{QStringLiteral("The Intervals address must be a bare site")};
    // The API key travels in every request.
    if (!http::maySendSecretTo(site))
        return common::Failure{
            QStringLiteral("The Intervals address must use https (http only on this machine)")};
    QUrl bare = site;
    bare.setPath(QString());
    return common::Success{IntervalsConfig(bare)};
}

QUrl IntervalsConfig::apiBaseUrl() const
{
    QUrl url = m_site;
    url.setPath(QStringLiteral("/api/v1"));
    return url;
}

QUrl IntervalsConfig::settingsUrl() const
{
    QUrl url = m_site;
    url.setPath(QStringLiteral("/settings"));
    return url;
}

IntervalsConfig registeredIntervalsConfig(runtime::ServiceRegistry &registry)
{
    if (const auto registered = registry.tryFind<IntervalsConfig>())
        return *registered;
    return IntervalsConfig::production();
}

} // namespace tavrolo::intervals
