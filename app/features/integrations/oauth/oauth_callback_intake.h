#pragma once

#include "features/integrations/oauth/deep_link_handler.h"
#include "runtime/runtime_fwd.h"

#include <QObject>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace tavrolo::integrations {

/// The wait ended because its cancel signal completed.
class OAuthIntakeCancelledException final : public std::runtime_error
{
public:
    OAuthIntakeCancelledException()
        : std::runtime_error("OAuthIntakeCancelledException: OAuth callback wait cancelled")
    {}
};

/// No callback came within the wait's time.
class OAuthIntakeTimeoutException final : public std::runtime_error
{
public:
    OAuthIntakeTimeoutException()
        : std::runtime_error("Timed out waiting for OAuth callback")
    {}
};

/// Another waiter took the callback that woke this one.
class OAuthIntakeStateError final : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Completed to end a wait.
using OAuthCancelSignal = runtime::OneShot<bool>;

/// Buffers the published callbacks per service, so that one that comes before anyone waits is
/// not lost, and serves them to the waiting flows. A callback is buffered only while a flow of
/// its service expects it: the flow opened a provider URL with that "state" at most
/// `expectationWindow` ago and has not settled. Others (a link any local program or page can
/// plant) are dropped and logged. At most `maxBufferedPerService` wait per service.
class OAuthCallbackIntake final : public QObject
{
    Q_OBJECT

public:
    static constexpr int maxBufferedPerService = 4;
    static constexpr std::chrono::milliseconds callbackTimeout{std::chrono::seconds(300)};

    struct Options
    {
        /// Null: the shared clock.
        std::shared_ptr<runtime::Clock> clock;
        std::chrono::milliseconds expectationWindow = callbackTimeout;
    };

    OAuthCallbackIntake(DeepLinkHandler *handler, Options options);
    ~OAuthCallbackIntake() override;

    /// Once: listens to the handler's callbacks.
    void initialize();

    [[nodiscard]] bool isInitialized() const { return m_initialized; }

    /// Callbacks of `service` carrying `state` count from now on; the returned ticket ends that
    /// with closeExpectation().
    int expectCallback(const QString &service, const QString &state);
    /// Ends the expectation and drops the callbacks buffered for it.
    void closeExpectation(int ticket);

    /// The oldest buffered callback of the service, else the first buffered after the call;
    /// fails with OAuthIntakeTimeoutException after `timeout`, with
    /// OAuthIntakeCancelledException once `cancelSignal` completes and with
    /// OAuthIntakeStateError when another waiter took the callback. A settled wait keeps no
    /// timer or connection. The intake must outlive the call.
    QCoro::Task<OAuthCallback>
    waitForServiceCallback(std::shared_ptr<OAuthCancelSignal> cancelSignal,
                           QString service,
                           std::chrono::milliseconds timeout = callbackTimeout);

    [[nodiscard]] std::optional<OAuthCallback> popFirst(const QString &service);
    [[nodiscard]] int bufferedCount(const QString &service) const;

signals:
    /// One service key per buffered callback, right after it was buffered.
    void serviceSignalled(const QString &service);

private:
    struct Expectation
    {
        QString service;
        QString state;
        std::chrono::milliseconds openedAt;
    };

    void buffer(const OAuthCallback &callback);
    [[nodiscard]] bool isExpected(const OAuthCallback &callback) const;

    DeepLinkHandler *m_handler;
    Options m_options;
    std::map<QString, std::deque<OAuthCallback>> m_serviceQueues;
    std::map<int, Expectation> m_expectations;
    int m_nextTicket = 1;
    bool m_initialized = false;
};

} // namespace tavrolo::integrations
