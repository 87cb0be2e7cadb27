#pragma once

#include "features/integrations/integration_services.h"
#include "runtime/runtime_fwd.h"

namespace tavrolo::integrations {

/// The connection checks: Garmin, Polar and Oura by the signed-in user's backend record (the
/// registered AuthNotifier's), Intervals by its stored credentials (the registered
/// IntervalsCredentialsCheck), Apple Health never, the application itself always. A check
/// never fails: an error is logged as a warning and counts as not connected.
class IntegrationConnectionChecks final : public IntegrationConnections
{
public:
    explicit IntegrationConnectionChecks(runtime::ServiceRegistry &registry);

    QCoro::Task<bool> isIntegrationActive(Integration integration) override;
    /// The connected ones of Oura, Polar, Garmin and Intervals, checked at once, keys sorted.
    QCoro::Task<std::vector<Integration>> getActiveIntegrations() override;
    /// Through the registered sync entry, the listed integrations and then the locally
    /// connected ones, each once; without an entry nothing is synced.
    QCoro::Task<void> syncOAuthAndLocalIntegrations(std::vector<Integration> integrations,
                                                    SyncRange range) override;

private:
    runtime::ServiceRegistry *m_registry;
};

/// Whether the integration is connected now (see IntegrationConnectionChecks).
QCoro::Task<bool> isIntegrationActive(Integration integration, runtime::ServiceRegistry *registry);

} // namespace tavrolo::integrations
