#pragma once

#include "common/result.h"
#include "runtime/runtime_fwd.h"

#include <QString>
#include <QUrl>

namespace tavrolo::intervals {

/// Where the Intervals service is reached: its site over https (plain http only on the loopback
/// address, for a local stand-in). The REST API lives under "/api/v1" of the site.
class IntervalsConfig final
{
public:
    /// The service's own site.
    [[nodiscard]] static IntervalsConfig production();
    /// The site, refused unless it is https, or http on a loopback host, without a path.
    [[nodiscard]] static common::Result<IntervalsConfig, QString> forSite(const QUrl &site);

    [[nodiscard]] const QUrl &siteUrl() const { return m_site; }

    /// "intervals.icu": the name the connection errors give.
    [[nodiscard]] QString hostName() const { return m_site.host(); }

    /// The site followed by "/api/v1".
    [[nodiscard]] QUrl apiBaseUrl() const;
    /// The site's settings page, where the athlete id and the API key are found.
    [[nodiscard]] QUrl settingsUrl() const;

private:
    explicit IntervalsConfig(QUrl site)
        : m_site(std::move(site))
    {}

    QUrl m_site;
};

/// The registered configuration, else the production one.
[[nodiscard]] IntervalsConfig registeredIntervalsConfig(runtime::ServiceRegistry &registry);

} // namespace tavrolo::intervals
