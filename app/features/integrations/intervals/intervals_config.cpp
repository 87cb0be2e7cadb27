#include "features/integrations/intervals/intervals_config.h"

#include "runtime/service_registry.h"

#include <QHostAddress>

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
    const QString scheme = site.scheme();
    // The API key travels in every request: only TLS may carry it off this machine.
    const bool loopback =
        QHostAddress(site.host()).isLoopback()
        || site.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0;
    if (scheme != QLatin1String("https") && !(scheme == QLatin1String("http") && loopback))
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
