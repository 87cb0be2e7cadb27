/*
 * Answers which integrations are connected and hands a list of them to the registered sync. Each
 * key leads to a credentials check, to a look at the active user's integrations or to a fixed
 * answer. A lookup that fails is logged and counts as not connected, so one broken check does not
 * spoil the list of the others. The class keeps only a pointer to the registry, which must outlive
 * it and the tasks it starts.
 */
#include "features/integrations/integration_connections.h"

#include "authentication/auth_notifier.h"
#include "features/integrations/sync_entry.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <algorithm>

namespace tavrolo::integrations {

namespace {
// Wraps a fixed answer in the same task type as the real checks, so isIntegrationActive can return
// any of them without being a coroutine.
QCoro::Task<bool> answerAtOnce(bool answer)
{
    co_return answer;
}

QCoro::Task<bool> isIntervalsActive(runtime::ServiceRegistry *registry)
{
    try {
        const auto check = registry->tryFind<IntervalsCredentialsCheck>();
        if (!check)
            co_return false;
        // Awaited inside the try: returning the task unawaited would let a failure during the wait
        // slip past the catch.
        co_return co_await check->hasCredentials();
    } catch (...) {
        logging::getLogger().warning(QStringLiteral("Failed to check ")
                                         + getIntegrationDisplayName(QStringLiteral("intervals"))
                                         + QStringLiteral(" integration status"),
                                     runtime::errorMessage());
    }
    co_return false;
}

// The key is taken by value because the caller's own parameter is gone once it has returned this
// task.
QCoro::Task<bool> isOAuthActive(QString key, runtime::ServiceRegistry *registry)
{
    try {
        // Held here across the wait: a soft restart may replace the registered one.
        const auto auth = registry->tryFind<authentication::AuthNotifier>();
        if (!auth)
            co_return false;
        // Having no active user is an ordinary "not connected" and is not logged.
        const auto user = co_await auth->getActiveUser();
        if (!user)
            co_return false;
        // Keys compare exactly: "Garmin" is not "garmin".
        co_return std::ranges::any_of(
            user->integrations,
            [&](const authentication::IntegrationWithMethod &each) { return each.name == key; });
    } catch (...) {
        logging::getLogger().warning(QStringLiteral("Failed to check integration status for ")
                                         + key,
                                     runtime::errorMessage());
    }
    co_return false;
}
} // namespace

// Keys match exactly. "tavrolo" gives true at once; "apple_health" and unknown keys give false.
QCoro::Task<bool> isIntegrationActive(Integration integration, runtime::ServiceRegistry *registry)
{
    const QString &name = integration.name;
    if (name == QLatin1String("intervals"))
        return isIntervalsActive(registry);
    if (name == QLatin1String("polar") || name == QLatin1String("garmin")
        || name == QLatin1String("oura"))
        return isOAuthActive(name, registry);
    // The application itself always; Apple Health has no source on this platform.
    return answerAtOnce(name == QLatin1String("tavrolo"));
}

IntegrationConnectionChecks::IntegrationConnectionChecks(runtime::ServiceRegistry &registry)
    : m_registry(&registry)
{}

QCoro::Task<bool> IntegrationConnectionChecks::isIntegrationActive(Integration integration)
{
    // The namespace is needed: inside the class the plain name finds this member, which hides the
    // free function.
    return integrations::isIntegrationActive(std::move(integration), m_registry);
}

QCoro::Task<std::vector<Integration>> IntegrationConnectionChecks::getActiveIntegrations()
{
    // Copied into the frame before the first wait, so nothing after it reads a member of this
    // object.
    runtime::ServiceRegistry *registry = m_registry;
    const std::vector<AvailableIntegration> all = getAvailableIntegrations();
    // Started together, awaited in turn; the keys are sorted at the end.
    std::vector<QCoro::Task<bool>> checks;
    for (const AvailableIntegration &integration : all)
        checks.push_back(integrations::isIntegrationActive({integration.name}, registry));
    std::vector<QString> names;
    // checks[i] belongs to all[i], so both lists must keep the same order until this loop ends.
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (co_await std::move(checks[i]))
            names.push_back(all[i].name);
    }
    // The result is in key order, such as garmin, polar, tavrolo, whatever order the available
    // list has.
    std::ranges::sort(names);
    std::vector<Integration> active;
    for (QString &name : names)
        active.push_back({std::move(name)});
    co_return active;
}

QCoro::Task<void>
IntegrationConnectionChecks::syncOAuthAndLocalIntegrations(std::vector<Integration> integrations,
                                                           SyncRange range)
{
    runtime::ServiceRegistry *registry = m_registry;
    // Stays in this frame until the sync has ended. When none is registered the call ends normally
    // with a log line, so the caller sees no error.
    const auto entry = registry->tryFind<SyncFunction>(QString::fromLatin1(SyncFunction::tag));
    if (!entry) {
        logging::getLogger().info(QStringLiteral("No integration sync is registered"));
        co_return;
    }
    // From garmin, intervals and polar this keeps garmin and polar. The list may end up empty, and
    // the sync is called all the same.
    std::vector<QString> names;
    for (const Integration &integration : integrations) {
        // The local run after the list syncs Intervals when it is connected: listed as well
        // (the active integrations list it), it would sync twice.
        if (integration.name != QLatin1String("intervals")
            && integration.name != QLatin1String("apple_health"))
            names.push_back(integration.name);
    }
    // Made before the wait: g++ 12 destroys temporaries of a co_await expression twice.
    auto sync =
        integrations::syncOAuthAndLocalIntegrations(*entry, std::move(names), range, registry);
    co_await std::move(sync);
}

} // namespace tavrolo::integrations
