/*
 * Runs an integration's sync from the request to the snackbar and refuses a second one while the
 * first still runs. statefulBaseSync() hands out the entry point; runEntry() behind it checks and
 * sets the in-progress flag, resolves an adapter, awaits it and turns an exception into a failed
 * outcome. A provider's adapter goes through withSyncController(), which reports start and finish
 * to the SyncLoadingController, to the function registered under the integration's name. Provider
 * functions therefore have to be registered before their sync is requested. A sync that ends
 * without an exception queues a backup request, which a single drain coroutine takes up once the
 * running syncs have ended.
 */
#include "features/integrations/sync_entry.h"

#include "common/navigation_context.h"
#include "features/integrations/running_syncs.h"
#include "features/settings/settings_notifier.h"
#include "logging/log_manager.h"
#include "runtime/clock.h"
#include "runtime/rx.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <qcoro/qcorosignal.h>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace tavrolo::integrations {

namespace {
using namespace std::chrono_literals;

// 28 days of 86,400 seconds; defaultIntegrationSyncDateRange() turns it into microseconds.
constexpr std::int64_t defaultRangeSeconds = 2'419'200;

/// The bookkeeping all sync entries share: the syncs running now and the post-sync backup
/// queue. UI thread only; each test-and-set happens without a wait between.
struct SyncBookkeeping
{
    // Counts syncs between markSyncStarted() and markSyncFinished(), across integrations and entry
    // points. A refused request is not counted.
    int activeSyncCount = 0;
    /// Exists while a sync runs; notifies once when the last one ends.
    std::shared_ptr<runtime::RxNotifier> activeSyncsDone;
    // A request the drain has not taken up yet. It is a flag and not a count, so the requests of
    // several syncs merge into one backup check.
    bool postSyncBackupPending = false;
    // True from the launch of a drain until its end, which keeps a second drain from starting
    // beside it.
    bool drainRunning = false;
};

SyncBookkeeping &bookkeeping()
{
    // Never destroyed: a drain may still wait at the process's end.
    static auto *state = new SyncBookkeeping;
    return *state;
}

// Makes a notifier only on the step from 0 to 1. Overlapping syncs share it: when the count goes
// 0, 1, 2, 1, 0, waiters are told once, at the last 0.
void markSyncStarted()
{
    SyncBookkeeping &state = bookkeeping();
    if (state.activeSyncCount == 0)
        state.activeSyncsDone = std::make_shared<runtime::RxNotifier>();
    ++state.activeSyncCount;
}

void markSyncFinished()
{
    SyncBookkeeping &state = bookkeeping();
    if (state.activeSyncCount > 0)
        --state.activeSyncCount;
    if (state.activeSyncCount == 0 && state.activeSyncsDone) {
        // Taken out of the shared state at once, so a sync that starts before the queued call runs
        // gets a notifier of its own. The lambda's copy keeps this one alive until it has emitted.
        const auto done = std::move(state.activeSyncsDone);
        state.activeSyncsDone.reset();
        // Told on a later turn: the ending entry first queues its own backup request, which
        // the waiting drain must see.
        QMetaObject::invokeMethod(
            done.get(), [done] { emit done->changed(); }, Qt::QueuedConnection);
    }
}

QCoro::Task<void> waitForActiveSyncsToFinish()
{
    // The waiter's own reference keeps the signal alive until it has resumed.
    const std::shared_ptr<runtime::RxNotifier> done = bookkeeping().activeSyncsDone;
    // With no sync counted this returns without suspending. Otherwise it waits for the end of the
    // current group of overlapping syncs; a group that begins later has another notifier.
    if (bookkeeping().activeSyncCount > 0 && done)
        co_await qCoro(done.get(), &runtime::RxNotifier::changed);
}

// Makes no backup itself: it checks whether one would be due, with a location set and the
// frequency at afterSync, and then logs that it is skipped. Exceptions stop here, so they do not
// end the drain's loop.
void triggerBackupIfNeeded(runtime::ServiceRegistry *registry)
{
    try {
        if (!registry->isRegistered<common::NavigationContext>())
            return;
        const auto settings = registry->tryFind<settings::SettingsNotifier>();
        if (!settings)
            return;
        const settings::SettingsModel &model = settings->settings();
        if (model.backupLocation() == settings::BackupLocation::none
            || model.backupFrequency() != settings::ICloudBackupFrequency::afterSync)
            return;
        // The cloud drive is the only other location, and it has no backup here.
        logging::getLogger().info(
            QStringLiteral("Post-sync backup skipped: the cloud drive is not available"));
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Error triggering backup after sync"),
                                   runtime::errorMessage());
    }
}

// Declared ahead because the drain and the queue call each other.
void queuePostSyncBackup(runtime::ServiceRegistry *registry);

QCoro::Task<void> drainPostSyncBackupQueue(runtime::ServiceRegistry *registry)
{
    SyncBookkeeping &state = bookkeeping();
    try {
        // Say sync A ends at 0 s, and sync B runs from 1 s to 10 s. A's request starts the drain,
        // whose sleep ends at 2 s and whose wait for B ends at 10 s. B has set the flag again by
        // then, so the check is passed over, the loop sleeps until 12 s and checks once for both.
        while (state.postSyncBackupPending) {
            // Cleared before the waits, so that a set flag after them can only mean a newer
            // request.
            state.postSyncBackupPending = false;
            const auto clock = runtime::Clock::shared();
            co_await clock->sleep(2s);
            co_await waitForActiveSyncsToFinish();
            // A request that came during the waits starts the wait over.
            if (!state.postSyncBackupPending)
                triggerBackupIfNeeded(registry);
        }
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Post-sync backup queue failed"),
                                   runtime::errorMessage());
    }
    // Reached after a failure too. If it stayed set, later requests would be left to a drain that
    // no longer exists.
    state.drainRunning = false;
    // The loop ends normally only with the flag clear, so this catches a request that was pending
    // when an exception broke the loop off. It gets a fresh drain.
    if (state.postSyncBackupPending)
        queuePostSyncBackup(registry);
}

void queuePostSyncBackup(runtime::ServiceRegistry *registry)
{
    SyncBookkeeping &state = bookkeeping();
    // Set before the test below, so a drain that is already running finds the request when its
    // waits end.
    state.postSyncBackupPending = true;
    if (state.drainRunning) {
        logging::getLogger().info(
            QStringLiteral("Post-sync backup already queued or running; coalescing"));
        return;
    }
    // Set before the drain is called, because a QCoro task runs at once up to its first
    // suspension. Set afterwards, it could overwrite the reset the drain makes at its end.
    state.drainRunning = true;
    runtime::fireAndForget(drainPostSyncBackupQueue(registry),
                           QStringLiteral("Post-sync backup queue"));
}

/// The outcome's snackbar: a success only with a message, every failure with its message
/// alone. Without a shown window nothing is shown; a failing snackbar is logged, and the
/// outcome stays as it was.
QCoro::Task<void>
showSyncOutcome(runtime::ServiceRegistry *registry, QString displayName, SyncOutcome outcome)
{
    // The name and the outcome are parameters by value, so the coroutine frame holds its own
    // copies across the waits.
    try {
        const auto context = registry->tryFind<common::NavigationContext>();
        if (!context || !context->isMounted())
            co_return;
        // Each task is made before its wait: g++ 12 destroys temporaries of a co_await
        // expression twice.
        if (outcome.failed) {
            auto shown = context->showErrorSnackbar({}, outcome.message);
            co_await std::move(shown);
        } else if (!outcome.message.isEmpty()) {
            auto shown = context->showSuccessSnackbar(
                {}, displayName + QStringLiteral(" sync complete: ") + outcome.message);
            co_await std::move(shown);
        }
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Failed to show the outcome of the ")
                                       + displayName + QStringLiteral(" sync"),
                                   runtime::errorMessage());
    }
}

// Puts the provider's run inside withSyncController(), so the loading state covers it. The two
// adapters below report nothing to that controller.
class ProviderSyncAdapter final : public IntegrationSyncAdapter
{
public:
    ProviderSyncAdapter(AvailableIntegration integration,
                        std::shared_ptr<ProviderSyncFunction> provider,
                        runtime::ServiceRegistry *registry)
        : m_integration(std::move(integration))
        , m_provider(std::move(provider))
        , m_registry(registry)
    {}

    QCoro::Task<SyncOutcome> sync(SyncRange range) override
    {
        // Copied out of the adapter: the frame below outlives nothing of it.
        auto provider = m_provider;
        // The captured pointer keeps the provider function alive: withSyncController() holds this
        // lambda in its own frame while it awaits the task.
        auto run = [provider, range] { return provider->run(range); };
        return withSyncController(m_integration, std::move(run), m_registry);
    }

private:
    AvailableIntegration m_integration;
    std::shared_ptr<ProviderSyncFunction> m_provider;
    // Not owned; the registry has to outlive the adapter's use.
    runtime::ServiceRegistry *m_registry;
};

// A coroutine without a wait, so its task is already complete when an adapter returns it.
QCoro::Task<SyncOutcome> immediateSuccess()
{
    co_return SyncOutcome::success();
}

// Does no work and succeeds for any range.
class TavroloSyncAdapter final : public IntegrationSyncAdapter
{
public:
    QCoro::Task<SyncOutcome> sync(SyncRange) override { return immediateSuccess(); }
};

class AppleHealthSyncAdapter final : public IntegrationSyncAdapter
{
public:
    QCoro::Task<SyncOutcome> sync(SyncRange) override
    {
        logging::getLogger().debug(
            QStringLiteral("Apple Health sync skipped - not supported on this platform"));
        return immediateSuccess();
    }
};

// Has to name the same integrations as the first two branches of resolveSyncAdapter(). A name
// added only here would pass canSyncIntegration() and, without a registered provider, throw when
// its sync starts.
bool isBuiltHere(const QString &name)
{
    return name == QLatin1String("tavrolo") || name == QLatin1String("apple_health");
}

// When no adapter exists, the task carries the logic_error of resolveSyncAdapter() to the co_await
// in runEntry(), which makes a failed outcome of it.
QCoro::Task<SyncOutcome>
baseSync(AvailableIntegration integration, SyncRange range, runtime::ServiceRegistry *registry)
{
    // The adapter lives in this frame until its sync has ended.
    const std::unique_ptr<IntegrationSyncAdapter> adapter =
        resolveSyncAdapter(integration, *registry);
    auto sync = adapter->sync(range);
    co_return co_await std::move(sync);
}

// Keeps the exception itself beside its text, so whoever receives the outcome can still rethrow it
// to learn its type.
SyncOutcome unexpectedError(const QString &text, std::exception_ptr cause)
{
    SyncOutcome outcome =
        SyncOutcome::failure(QStringLiteral("An unexpected error occurred"), text);
    outcome.cause = std::move(cause);
    return outcome;
}

// A refused request returns before anything is marked: it changes no count, shows no snackbar from
// here and queues no backup. An accepted one uses the registry again after its waits, so the
// registry has to outlive the run.
QCoro::Task<SyncOutcome> runEntry(std::shared_ptr<std::map<QString, bool>> syncInProgress,
                                  Integration key,
                                  SyncRange range,
                                  runtime::ServiceRegistry *registry)
{
    // A name the catalogue does not know fills both fields. Unless it is one of the two names
    // built in here, resolveSyncAdapter() then throws and the request ends as an unexpected error.
    const AvailableIntegration integration =
        catalogueEntry(key.name).value_or(AvailableIntegration{key.name, key.name});
    // The lookup adds a cleared flag when the name is synced for the first time.
    bool &running = (*syncInProgress)[integration.name];
    // An export import of the integration runs as its sync too (runImportAsSync).
    const auto progress = registry->tryFind<SyncLoadingController>();
    const bool importing = progress
                           && std::ranges::any_of(progress->syncingIntegrations(),
                                                  [&](const AvailableIntegration &each) {
                                                      return each.name == integration.name;
                                                  });
    if (running || importing) {
        logging::getLogger().info(QStringLiteral("Already syncing ") + integration.name
                                  + QStringLiteral(", skipping request"));
        co_return syncAlreadyInProgress();
    }
    // Set before the first wait: a second call in the same turn is refused too.
    running = true;
    markSyncStarted();
    std::optional<SyncOutcome> outcome;
    // Carries the exception out of the handler: C++ allows no co_await inside a catch block, and
    // the snackbar below has to be awaited. It also lets both ways out share one cleanup.
    std::exception_ptr error;
    try {
        logging::getLogger().debug(QStringLiteral("Starting sync for ") + integration.name
                                   + QStringLiteral(", start time: ")
                                   + common::DateTime::now().toString());
        auto sync = baseSync(integration, range, registry);
        outcome = co_await std::move(sync);
    } catch (...) {
        error = std::current_exception();
    }
    // The map's nodes stay put, but the flag is looked up again rather than trusted across the
    // wait. Both are restored on every way out, so the integration can sync again at once.
    (*syncInProgress)[integration.name] = false;
    markSyncFinished();
    if (error) {
        const QString text = runtime::errorMessage(error);
        logging::getLogger().error(QStringLiteral("Unexpected sync error for ") + integration.name,
                                   text);
        outcome = unexpectedError(text, error);
    } else {
        // Taken whenever no exception came, so an outcome with failed set queues a request as
        // well. No wait lies between markSyncFinished() and this call; the request is therefore in
        // place before the queued signal wakes the drain.
        queuePostSyncBackup(registry);
    }
    // Comes last, with the flag already released, so a new sync of the integration can start while
    // the snackbar is still awaited.
    auto shown = showSyncOutcome(registry, integration.displayName, *outcome);
    co_await std::move(shown);
    co_return *outcome;
}

// Syncs only an integration that is active. The build check comes after the connection check, so
// the log line appears only for connected integrations. The outcome of the entry is dropped here.
QCoro::Task<void> syncIfConnected(SyncFunction entry,
                                  Integration integration,
                                  SyncRange range,
                                  runtime::ServiceRegistry *registry)
{
    const auto connections = registry->tryFind<IntegrationConnections>();
    if (!connections)
        co_return;
    auto check = connections->isIntegrationActive(integration);
    if (!co_await std::move(check))
        co_return;
    if (!canSyncIntegration(integration.name, *registry)) {
        logging::getLogger().info(QStringLiteral("No sync of ") + integration.name
                                  + QStringLiteral(" in this build; skipped"));
        co_return;
    }
    auto sync = entry.run(integration, range);
    co_await std::move(sync);
}
} // namespace

IntegrationSyncAdapter::~IntegrationSyncAdapter() = default;

// The name is the key under which resolveSyncAdapter() looks the function up. It has to be in the
// catalogue as well, or the registered function is not reached.
void registerProviderSync(runtime::ServiceRegistry &registry,
                          const QString &integrationName,
                          std::function<QCoro::Task<SyncOutcome>(SyncRange)> run)
{
    registry.put(std::make_shared<ProviderSyncFunction>(ProviderSyncFunction{std::move(run)}),
                 integrationName);
}

namespace {

// The guard is held by the coroutine frame until the sync has ended.
QCoro::Task<SyncOutcome>
runGuardedSync(runtime::ServiceRegistry *registry, CancellableProviderSync run, SyncRange range)
{
    // Without a RunningSyncs in the registry both stay null. The sync then runs unlisted, and the
    // provider function has to accept a null token.
    std::unique_ptr<RunningSyncs::Run> guard;
    std::shared_ptr<http::HttpCancelToken> token;
    if (const auto running = registry->tryFind<RunningSyncs>()) {
        guard = running->begin();
        token = guard->token();
    }
    auto sync = run(range, std::move(token));
    co_return co_await std::move(sync);
}

} // namespace

void registerGuardedProviderSync(runtime::ServiceRegistry &registry,
                                 const QString &integrationName,
                                 CancellableProviderSync run)
{
    // Captured as a pointer and queried at each sync, so RunningSyncs may be registered after the
    // providers. The registry has to outlive the registered function.
    runtime::ServiceRegistry *services = &registry;
    registerProviderSync(
        registry, integrationName, [services, run = std::move(run)](SyncRange range) {
            // The function is copied into the frame of each run, so a run does not depend on this
            // lambda staying alive.
            return runGuardedSync(services, run, range);
        });
}

// The built-in names are tested first, so a provider registered under one of them is not used.
// With no match it throws; callers need not test for null.
std::unique_ptr<IntegrationSyncAdapter> resolveSyncAdapter(const AvailableIntegration &integration,
                                                           runtime::ServiceRegistry &registry)
{
    if (integration.name == QLatin1String("tavrolo"))
        return std::make_unique<TavroloSyncAdapter>();
    if (integration.name == QLatin1String("apple_health"))
        return std::make_unique<AppleHealthSyncAdapter>();
    if (catalogueEntry(integration.name)) {
        if (auto provider = registry.tryFind<ProviderSyncFunction>(integration.name))
            return std::make_unique<ProviderSyncAdapter>(
                integration, std::move(provider), &registry);
    }
    throw std::logic_error("No IntegrationSyncAdapter registered for "
                           + integration.name.toStdString());
}

// Follows the branches of resolveSyncAdapter(), so a caller can ask beforehand instead of running
// into its exception.
bool canSyncIntegration(const QString &integrationName, runtime::ServiceRegistry &registry)
{
    return isBuiltHere(integrationName)
           || (catalogueEntry(integrationName)
               && registry.isRegistered<ProviderSyncFunction>(integrationName));
}

// Pairs startSync() with one finishSync(), whether the run returns or throws. The exception is
// held back until the controller has been told and is then passed on to the caller.
QCoro::Task<SyncOutcome> withSyncController(AvailableIntegration integration,
                                            std::function<QCoro::Task<SyncOutcome>()> run,
                                            runtime::ServiceRegistry *registry)
{
    const auto controller = registry->find<SyncLoadingController>();
    controller->startSync(integration);
    std::optional<SyncOutcome> outcome;
    std::exception_ptr error;
    try {
        outcome = co_await run();
    } catch (...) {
        error = std::current_exception();
    }
    // The error is tested first because the outcome is empty after an exception and must not be
    // read then.
    controller->finishSync(integration, !error && !outcome->failed);
    if (error)
        std::rethrow_exception(error);
    co_return *outcome;
}

// The range ends now and starts 28 times 24 hours earlier: at 12:00 UTC on 29 March it starts at
// 12:00 UTC on 1 March. The start takes over the UTC setting of the end, so both are expressed
// alike.
SyncRange defaultIntegrationSyncDateRange()
{
    const common::DateTime now = common::DateTime::now();
    // The product is 2'419'200'000'000, too large for 32 bits; the constant's 64-bit type makes
    // the multiplication 64-bit.
    return {common::DateTime::fromMicrosecondsSinceEpoch(
                now.microsecondsSinceEpoch() - defaultRangeSeconds * 1'000'000, now.isUtc()),
            now};
}

SyncOutcome syncAlreadyInProgress()
{
    return SyncOutcome::failure(
        QStringLiteral("A sync is already in progress. Try again when it finishes."),
        std::nullopt,
        false,
        true);
}

// Each call makes a new flag map, so entries from two calls do not see each other's flags, while
// copies of the lambda share one map. Callers that should block each other's repeats need the same
// entry.
SyncFunction statefulBaseSync(runtime::ServiceRegistry &registry)
{
    auto syncInProgress = std::make_shared<std::map<QString, bool>>();
    runtime::ServiceRegistry *registryPointer = &registry;
    return SyncFunction{
        [syncInProgress, registryPointer](Integration integration, SyncRange range) {
            return runEntry(syncInProgress, std::move(integration), range, registryPointer);
        }};
}

// Runs the two one after the other, each only if connected. An exception that leaves the first,
// such as from its connection check, keeps the second from running.
QCoro::Task<void> syncLocallyActiveIntegrations(SyncFunction entry,
                                                SyncRange range,
                                                runtime::ServiceRegistry *registry)
{
    const Integration appleHealth{QStringLiteral("apple_health")};
    auto first = syncIfConnected(entry, appleHealth, range, registry);
    co_await std::move(first);
    auto second = syncIfConnected(entry, Integration::intervals(), range, registry);
    co_await std::move(second);
}

// Syncs the named integrations in the order given, then the local ones. The names are not checked
// for a connection here, so the caller has to pass connected ones; a name that is not in the
// available list is passed over without a log line.
QCoro::Task<void> syncOAuthAndLocalIntegrations(SyncFunction entry,
                                                std::vector<QString> integrationNames,
                                                SyncRange range,
                                                runtime::ServiceRegistry *registry)
{
    const std::vector<AvailableIntegration> known = getAvailableIntegrationsMap();
    for (const QString &name : integrationNames) {
        const bool listed = std::ranges::any_of(
            known, [&](const AvailableIntegration &each) { return each.name == name; });
        if (!listed)
            continue;
        // An integration whose provider sync is not part of this build is left alone: a sync
        // that can only fail would greet every sign-in with an error.
        if (!canSyncIntegration(name, *registry)) {
            logging::getLogger().info(QStringLiteral("No sync of ") + name
                                      + QStringLiteral(" in this build; skipped"));
            continue;
        }
        const Integration integration{name};
        auto sync = entry.run(integration, range);
        // Awaited before the next name, so these syncs do not overlap. The outcome is not looked
        // at: a failed one does not stop the rest.
        co_await std::move(sync);
    }
    auto local = syncLocallyActiveIntegrations(entry, range, registry);
    co_await std::move(local);
}

} // namespace tavrolo::integrations
