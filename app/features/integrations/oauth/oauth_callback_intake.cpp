/*
 * Holds OAuth callbacks between the link handler that publishes them and the flows that wait for
 * them. A flow first calls expectCallback(), then waits, and finally closes its ticket; buffer()
 * lets in only callbacks that match an open expectation. A wait takes the oldest queued callback
 * at once, or else lets the buffer signal, a timer and the cancel signal race for a one-shot. The
 * queues and the expectations are the shared state, and a queue is erased as soon as it is empty.
 * initialize() must have run, or no callback arrives.
 */
#include "features/integrations/oauth/oauth_callback_intake.h"

#include "logging/log_manager.h"
#include "runtime/clock.h"
#include "runtime/one_shot.h"

#include <algorithm>

namespace tavrolo::integrations {

namespace {
QString bufferedFlag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// What ended a wait: the first of the callback signal, the clock and the cancel signal.
struct WaitOutcome
{
    enum class Kind { Callback, EmptyQueue, TimedOut, Cancelled };
    Kind kind = Kind::Callback;
    // Set only for Kind::Callback.
    std::optional<OAuthCallback> callback;
};
} // namespace

OAuthCallbackIntake::OAuthCallbackIntake(DeepLinkHandler *handler, Options options)
    : m_handler(handler)
    , m_options(std::move(options))
{
    // Later code uses the clock without a null check and relies on this default.
    if (!m_options.clock)
        m_options.clock = runtime::Clock::shared();
}

OAuthCallbackIntake::~OAuthCallbackIntake() = default;

void OAuthCallbackIntake::initialize()
{
    // A second connection would deliver each callback twice and so buffer it twice.
    if (m_initialized)
        return;
    m_initialized = true;
    connect(m_handler, &DeepLinkHandler::callbackPublished, this, &OAuthCallbackIntake::buffer);
}

int OAuthCallbackIntake::expectCallback(const QString &service, const QString &state)
{
    const int ticket = m_nextTicket++;
    // The monotonic clock keeps a change of the system time from stretching or cutting the window.
    // Two flows of one service get separate tickets and so separate entries.
    m_expectations[ticket] = Expectation{service, state, m_options.clock->monotonic()};
    return ticket;
}

void OAuthCallbackIntake::closeExpectation(int ticket)
{
    const auto found = m_expectations.find(ticket);
    // An unknown or already closed ticket is ignored. The coordinator relies on this: when the
    // token exchange fails, it closes its ticket a second time.
    if (found == m_expectations.end())
        return;
    // Copied because erase() destroys the entry, while its service and state are still needed
    // below.
    const Expectation expectation = found->second;
    m_expectations.erase(found);
    // Left-overs of a settled flow are served to no later flow.
    const auto queue = m_serviceQueues.find(expectation.service);
    if (queue == m_serviceQueues.end())
        return;
    // isExpected() runs after the expectation was erased, so it sees only the others. If another
    // open ticket has the same service and state, the callback stays for that flow.
    std::erase_if(queue->second, [&](const OAuthCallback &callback) {
        return callback.state == expectation.state && !isExpected(callback);
    });
    if (queue->second.empty())
        m_serviceQueues.erase(queue);
}

// An expectation past its window stays in the map until it is closed, but matches nothing. With
// the default of 300 s, a callback at exactly 300 s still counts.
bool OAuthCallbackIntake::isExpected(const OAuthCallback &callback) const
{
    const auto now = m_options.clock->monotonic();
    return std::any_of(m_expectations.begin(), m_expectations.end(), [&](const auto &entry) {
        const Expectation &expectation = entry.second;
        return expectation.service == callback.service && callback.state
               && *callback.state == expectation.state
               && now - expectation.openedAt <= m_options.expectationWindow;
    });
}

void OAuthCallbackIntake::buffer(const OAuthCallback &callback)
{
    auto &logger = logging::getLogger();
    if (!isExpected(callback)) {
        logger.info(QStringLiteral("[OAuthCallbackIntake] Dropped callback service=%1: no pending "
                                   "flow of this service expects its state")
                        .arg(callback.service));
        return;
    }
    auto &queue = m_serviceQueues[callback.service];
    // The limit is tested before the push: with four waiting, the fifth is dropped, the older ones
    // stay and no waiter is signalled.
    if (queue.size() >= static_cast<std::size_t>(maxBufferedPerService)) {
        logger.warning(
            QStringLiteral("[OAuthCallbackIntake] Dropped callback service=%1: %2 already buffered")
                .arg(callback.service)
                .arg(maxBufferedPerService));
        return;
    }
    queue.push_back(callback);
    logger.info(
        QStringLiteral("[OAuthCallbackIntake] Buffered callback service=%1 code=%2 state=%3")
            .arg(callback.service,
                 bufferedFlag(callback.code.has_value()),
                 bufferedFlag(callback.state.has_value())));
    // Must follow the push, because a waiter pops the queue inside this signal. The callback may
    // already be gone when emit returns.
    emit serviceSignalled(callback.service);
}

std::optional<OAuthCallback> OAuthCallbackIntake::popFirst(const QString &service)
{
    const auto found = m_serviceQueues.find(service);
    if (found == m_serviceQueues.end() || found->second.empty())
        return std::nullopt;
    // Copied before pop_front(), which destroys the element.
    OAuthCallback callback = found->second.front();
    found->second.pop_front();
    if (found->second.empty())
        m_serviceQueues.erase(found);
    return callback;
}

int OAuthCallbackIntake::bufferedCount(const QString &service) const
{
    // find() adds no entry, so asking about an unknown service leaves no empty queue behind.
    const auto found = m_serviceQueues.find(service);
    return found == m_serviceQueues.end() ? 0 : static_cast<int>(found->second.size());
}

QCoro::Task<OAuthCallback>
OAuthCallbackIntake::waitForServiceCallback(std::shared_ptr<OAuthCancelSignal> cancelSignal,
                                            QString service,
                                            std::chrono::milliseconds timeout)
{
    // A callback already buffered wins even when the cancel signal is set, and no timer or
    // connection is made for it.
    if (auto early = popFirst(service))
        co_return *early;

    using Race = runtime::OneShot<WaitOutcome>;
    auto race = std::make_shared<Race>();
    // The callbacks below hold the race weakly. A strong pointer would close a circle from the
    // race over its settle handler, the context and the connection back to the race.
    const std::weak_ptr<Race> weakRace = race;

    // The connection lives in a context of the wait's own: settling the race ends it, so a
    // wait that is over never pops the callback of a later flow.
    auto context = std::make_shared<QObject>();
    connect(this,
            &OAuthCallbackIntake::serviceSignalled,
            context.get(),
            [this, weakRace, service](const QString &signalled) {
                const auto target = weakRace.lock();
                // Must come before the pop: a settled race would take a callback and then have no
                // use for it. The frame's own pointer keeps the context alive until the coroutine
                // ends, so this test covers the time between settling and resuming.
                if (signalled != service || !target || target->isSet())
                    return;
                // When one callback wakes two waiters of the same service, the first pops it and
                // the second finds the queue empty.
                auto callback = popFirst(service);
                target->set(callback ? WaitOutcome{WaitOutcome::Kind::Callback, callback}
                                     : WaitOutcome{WaitOutcome::Kind::EmptyQueue, {}});
            });
    race->onSettled([context]() mutable { context.reset(); });
    Race::timeOutAfter(
        race, m_options.clock, timeout, WaitOutcome{WaitOutcome::Kind::TimedOut, {}});
    if (cancelSignal) {
        // The cancel signal belongs to the caller and can outlive the wait; the weak pointer then
        // makes a late cancel do nothing.
        cancelSignal->onSettled([weakRace] {
            if (const auto target = weakRace.lock())
                target->set(WaitOutcome{WaitOutcome::Kind::Cancelled, {}});
        });
    }

    // Nothing of the intake is used after this point: it may be gone when the wait resumes.
    const WaitOutcome outcome = co_await Race::wait(race);
    // Outcomes become exceptions only here, after the resume, so they reach the awaiting flow and
    // not the code that settled the race.
    switch (outcome.kind) {
    case WaitOutcome::Kind::Callback:
        co_return *outcome.callback;
    case WaitOutcome::Kind::EmptyQueue:
        throw OAuthIntakeStateError(
            "OAuth callback signal received but queue was empty for service="
            + service.toStdString());
    case WaitOutcome::Kind::TimedOut:
        throw OAuthIntakeTimeoutException();
    case WaitOutcome::Kind::Cancelled:
        break;
    }
    throw OAuthIntakeCancelledException();
}

} // namespace tavrolo::integrations
