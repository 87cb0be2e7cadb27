/*
 * Fills the shared planning state from its services, through one-off reads and through store
 * streams. Both routes write the same two lists, and a replacement counter beside each list lets a
 * slow read notice that newer data arrived while it was suspended. loadsRunning counts the reads
 * under way, nested ones included, so each increment needs its decrement on success and failure
 * alike. The coroutines take the state pointer by value, which keeps the state alive across
 * suspension, while the stream callbacks hold it weakly.
 */
#include "features/planning/state/internal/planning_state_steps.h"

// The loads of the settings, templates, planned sessions and link statuses, and the
// subscriptions that keep the lists following the store.

namespace tavrolo::planning::state_steps {

QCoro::Task<void> loadSettings(StatePtr s)
{
    // A failed read leaves here as an exception before the assignment, so the old settings stay.
    // refreshIn passes that exception on, loadSettingsAtStart logs it.
    auto pending10 = s->services.loadSettings();
    s->settings = co_await std::move(pending10);
    s->notify();
}

QCoro::Task<void> loadSettingsAtStart(StatePtr s)
{
    // A store that cannot be read leaves every switch off rather than reaching the process
    // handler.
    std::exception_ptr failure;
    try {
        auto pending11 = loadSettings(s);
        co_await std::move(pending11);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        log().error(QStringLiteral("Failed to load planning settings: ")
                        + runtime::errorMessage(failure),
                    runtime::errorMessage(failure));
    }
}

// A list that could not be read whole is said once a run; the lists go on following the
// store, so what can be read still shows.
void tellUnreadable(const StatePtr &s)
{
    if (s->toldUnreadable || s->disposed)
        return;
    const auto context = s->navigationContext();
    if (!context)
        return;
    // Set only once a context was found, so a failure that came too early to be shown does not use
    // up the one notice.
    s->toldUnreadable = true;
    runtime::fireAndForget(
        context->showErrorSnackbar(QStringLiteral("Some templates or plans could not be read"),
                                   QStringLiteral("The others are shown.")),
        QStringLiteral("unreadable plans notice"));
}

QCoro::Task<void> loadTemplates(StatePtr s)
{
    ++s->loadsRunning;
    s->notify();
    // Taken before the await. If the counter is 4 here and the stream delivers meanwhile, it is 5
    // on resumption and this older result is dropped. Without a delivery the result is stored and
    // the counter raised, which makes any other read begun at 4 drop its own.
    const std::uint64_t replacedBefore = s->templatesReplaced;
    std::exception_ptr failure;
    try {
        auto pending12 = s->services.templateRepository->getTemplates();
        auto templates = co_await std::move(pending12);
        if (s->templatesReplaced == replacedBefore) {
            s->templates = std::move(templates);
            ++s->templatesReplaced;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // The failure ends here and the previous list stays, so refreshIn still goes on to the planned
    // sessions.
    if (failure) {
        log().error(QStringLiteral("Failed to load templates: ") + runtime::errorMessage(failure));
        tellUnreadable(s);
    }
    // Reached after a failure too; leaving it out on any path would keep the count above zero for
    // good.
    --s->loadsRunning;
    s->notify();
}

QCoro::Task<void> loadPlannedSessions(StatePtr s)
{
    // Counted as the templates' read is: the page shows loading until both lists are read.
    ++s->loadsRunning;
    s->notify();
    // The sessions have a counter of their own, so a delivery of templates does not discard this
    // read.
    const std::uint64_t replacedBefore = s->sessionsReplaced;
    std::exception_ptr failure;
    try {
        auto pending13 = s->services.plannedSessionRepository->getPlannedSessions();
        auto sessions = co_await std::move(pending13);
        if (s->sessionsReplaced == replacedBefore) {
            s->plannedSessions = std::move(sessions);
            ++s->sessionsReplaced;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        log().error(QStringLiteral("Failed to load planned sessions: ")
                    + runtime::errorMessage(failure));
        tellUnreadable(s);
    }
    --s->loadsRunning;
    s->notify();
}

// Asks about the sessions held in the state at the time of the call, so the list must be stored
// first. The map is empty both without a linking service and after a failed query, but only the
// failed query skips the notification.
QCoro::Task<LinkStatusMap> linkStatus(StatePtr s)
{
    std::exception_ptr failure;
    LinkStatusMap statuses;
    try {
        if (s->services.linkingService) {
            auto pending14 =
                s->services.linkingService->getSessionLinkingStatus(s->plannedSessions);
            statuses = co_await std::move(pending14);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        log().error(QStringLiteral("Failed to get session link status"),
                    runtime::errorMessage(failure));
        co_return LinkStatusMap{};
    }
    s->notify();
    co_return statuses;
}

// linkStatus already turns a failed query into an empty map, so the catch here is for what still
// escapes it, such as a throw from notify().
QCoro::Task<void> loadSessionLinkStatus(StatePtr s)
{
    std::exception_ptr failure;
    try {
        auto pending15 = linkStatus(s);
        (void)co_await std::move(pending15);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        log().error(QStringLiteral("Failed to load session link status: ")
                    + runtime::errorMessage(failure));
    }
}

void checkGarminIntegration(const StatePtr &s)
{
    try {
        const auto &auth = s->services.authNotifier;
        // No notifier and no user record both count as having no integration.
        if (!auth || !auth->userRecord()) {
            log().debug(
                QStringLiteral("User not authenticated, skipping Garmin integration check"));
            s->hasGarminIntegration = false;
        } else {
            const auto &integrations = auth->userRecord()->integrations;
            // The name must match exactly, case included; an empty list gives false.
            s->hasGarminIntegration =
                std::any_of(integrations.begin(), integrations.end(), [](const auto &entry) {
                    return entry.name == QLatin1String("garmin");
                });
            log().debug(
                QStringLiteral("Garmin integration: ")
                + (s->hasGarminIntegration ? QStringLiteral("true") : QStringLiteral("false")));
        }
    } catch (...) {
        log().error(QStringLiteral("Error checking Garmin integration: ") + runtime::errorMessage(),
                    runtime::errorMessage());
        // Keeps a true from an earlier check from outliving one that failed.
        s->hasGarminIntegration = false;
    }
    s->notify();
}

QCoro::Task<void> afterSessionsEvent(StatePtr s)
{
    auto pending16 = linkStatus(s);
    (void)co_await std::move(pending16);
    // linkStatus does not notify when its query fails, so this call is what announces the new
    // session list in that case.
    s->notify();
}

void subscribe(const StatePtr &s)
{
    // The state holds the subscriptions, so a strong pointer in their callbacks could keep the
    // state alive through its own members.
    const std::weak_ptr<PlanningState::State> weak = s;
    s->templatesSubscription = s->services.templateRepository->templatesStream(
        [weak](std::vector<TrainingSessionTemplate> templates) {
            // A running coroutine can keep a disposed state alive, so a successful lock alone is
            // not enough.
            if (const auto state = weak.lock(); state && !state->disposed) {
                state->templates = std::move(templates);
                // Makes a getTemplates() read still in flight drop its older result.
                ++state->templatesReplaced;
                state->notify();
            }
        },
        [weak](const QString &error) {
            log().error(QStringLiteral("Failed to load templates: ") + error);
            if (const auto state = weak.lock())
                tellUnreadable(state);
        });
    s->sessionsSubscription = s->services.plannedSessionRepository->plannedSessionsStream(
        [weak](std::vector<PlannedTrainingSession> sessions) {
            const auto state = weak.lock();
            if (!state || state->disposed)
                return;
            state->plannedSessions = std::move(sessions);
            ++state->sessionsReplaced;
            // There is no notification here: afterSessionsEvent sends it once the link query has
            // ended. The strong pointer it receives keeps the state alive until then.
            runtime::fireAndForget(afterSessionsEvent(state),
                                   QStringLiteral("planned sessions changed"));
        },
        [weak](const QString &error) {
            log().error(QStringLiteral("Failed to load planned sessions: ") + error);
            if (const auto state = weak.lock())
                tellUnreadable(state);
        });
}

QCoro::Task<void> refreshIn(StatePtr s)
{
    // An outer count over all the loads. Starting from 0 it runs 1, 2, 1, 2, 1, 0, so it does not
    // touch 0 between the templates and the sessions.
    ++s->loadsRunning;
    s->notify();
    std::exception_ptr failure;
    try {
        // A failure here skips both lists and the Garmin check, since loadSettings throws where
        // the list loads do not.
        auto pending35 = loadSettings(s);
        co_await std::move(pending35);
        auto pending36 = loadTemplates(s);
        co_await std::move(pending36);
        auto pending37 = loadPlannedSessions(s);
        co_await std::move(pending37);
        checkGarminIntegration(s);
    } catch (...) {
        failure = std::current_exception();
    }
    // The rethrow waits until the count is lowered and announced; otherwise a failed refresh would
    // show as loading for ever.
    --s->loadsRunning;
    s->notify();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace tavrolo::planning::state_steps
