#pragma once

#include "features/integrations/integration_services.h"
#include "runtime/runtime_fwd.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <vector>

namespace tavrolo::http {
class HttpCancelToken;
}

namespace tavrolo::integrations {

/// One provider's sync of a range (Garmin, Polar, Oura, Intervals), registered by the provider
/// under its integration's key. It reports its progress to the SyncLoadingController and
/// returns its own failures as failed outcomes.
struct ProviderSyncFunction
{
    std::function<QCoro::Task<SyncOutcome>(SyncRange)> run;
};

/// Registers a provider's sync under the integration's key.
void registerProviderSync(runtime::ServiceRegistry &registry,
                          const QString &integrationName,
                          std::function<QCoro::Task<SyncOutcome>(SyncRange)> run);

/// A provider's sync of a range that stops once the token is cancelled (a null token never is).
using CancellableProviderSync =
    std::function<QCoro::Task<SyncOutcome>(SyncRange, std::shared_ptr<http::HttpCancelToken>)>;

/// Registers a provider's sync that runs under the registered RunningSyncs (when there is one):
/// its guard is held until the sync ends, so that a restart cancels it through its token and
/// waits for its end before the stores close.
void registerGuardedProviderSync(runtime::ServiceRegistry &registry,
                                 const QString &integrationName,
                                 CancellableProviderSync run);

/// One integration's sync; a new one is made for every sync.
class IntegrationSyncAdapter
{
public:
    virtual ~IntegrationSyncAdapter();

    virtual QCoro::Task<SyncOutcome> sync(SyncRange range) = 0;
};

/// The integration's adapter: the application's own and Apple Health's built here (both a
/// success at once, without progress), the providers' over their registered syncs inside
/// withSyncController. Throws "No IntegrationSyncAdapter registered for <name>" when the
/// integration has none.
[[nodiscard]] std::unique_ptr<IntegrationSyncAdapter>
resolveSyncAdapter(const AvailableIntegration &integration, runtime::ServiceRegistry &registry);

/// Whether resolveSyncAdapter finds an adapter for the key.
[[nodiscard]] bool canSyncIntegration(const QString &integrationName,
                                      runtime::ServiceRegistry &registry);

/// The progress frame of a provider sync: opens the integration's entry in the registered
/// SyncLoadingController, runs the sync and closes the entry, as successful only for a success
/// (a raised error closes it as failed and passes on).
QCoro::Task<SyncOutcome> withSyncController(AvailableIntegration integration,
                                            std::function<QCoro::Task<SyncOutcome>()> run,
                                            runtime::ServiceRegistry *registry);

/// The last 28 days (2,419,200 s) up to now, local time, not cut to whole days.
[[nodiscard]] SyncRange defaultIntegrationSyncDateRange();

/// The outcome refused to a second sync of an integration that is syncing.
[[nodiscard]] SyncOutcome syncAlreadyInProgress();

/// A new sync entry with its own record of the integrations syncing now. Every sync goes
/// through it: a second sync of a syncing integration is refused, any error becomes the
/// "An unexpected error occurred" outcome, a post-sync backup is queued, and the outcome is
/// shown in a snackbar (a success only when it carries a message).
[[nodiscard]] SyncFunction statefulBaseSync(runtime::ServiceRegistry &registry);

/// Apple Health, then Intervals: each synced when connected.
QCoro::Task<void> syncLocallyActiveIntegrations(SyncFunction entry,
                                                SyncRange range,
                                                runtime::ServiceRegistry *registry);

/// Syncs each listed integration the catalogue map knows, one after the other, then the
/// locally connected ones. An integration this build has no sync for is skipped.
QCoro::Task<void> syncOAuthAndLocalIntegrations(SyncFunction entry,
                                                std::vector<QString> integrationNames,
                                                SyncRange range,
                                                runtime::ServiceRegistry *registry);

} // namespace tavrolo::integrations
