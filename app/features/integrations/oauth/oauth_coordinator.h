#pragma once

#include "runtime/rx.h"

#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace tavrolo::http {
class HttpClient;
}

namespace tavrolo::integrations {

class OAuthCallbackIntake;

/// A connect flow's answer: (true, none) for a completed native flow, (false, "Waiting for web
/// flow completion") for the web fallback.
struct OAuthResult
{
    bool success = false;
    std::optional<QString> message;

    bool operator==(const OAuthResult &) const = default;
};

/// A flow that failed with a code the page shows.
class OAuthStateException final : public std::runtime_error
{
public:
    OAuthStateException(QString code, QString message);

    [[nodiscard]] const QString &code() const { return m_code; }

    [[nodiscard]] const QString &message() const { return m_message; }

private:
    QString m_code;
    QString m_message;
};

class OAuthTimeoutException final : public std::runtime_error
{
public:
    OAuthTimeoutException()
        : std::runtime_error("OAuthTimeoutException: OAuth flow timed out")
    {}
};

class OAuthFlowCancelledException final : public std::runtime_error
{
public:
    OAuthFlowCancelledException()
        : std::runtime_error("OAuthFlowCancelledException: User cancelled OAuth flow")
    {}
};

/// Whether the service ("garmin", "polar", "oura") connects through the backend, which needs the
/// user's account there.
[[nodiscard]] bool connectsThroughBackend(const QString &service);

struct OAuthRedirectUriResolver
{
    /// tavrolo://oauth/callback/<service>
    [[nodiscard]] static QString buildNativeRedirectUri(const QString &service);
};

struct OAuthHelper
{
    /// The web connect page "<web base URL>/oauth-start/<service>".
    [[nodiscard]] static QUrl webConnectUrl(const QString &service);
    /// Opens the web connect page in the browser; false when no browser took it.
    static bool startOAuthFlow(const QString &service);
    /// What a failed browser start says: the address to open by hand.
    [[nodiscard]] static QString launchFailedMessage(const QString &service);
};

/// Runs the connect flow of "garmin", "polar" or "oura" through the backend: asks it for the
/// provider's URL, opens that in the browser, waits for the redirect's callback and hands its
/// code and state back. A browser that does not start fails the flow with "LAUNCH_FAILED", whose
/// message names the web connect page to open by hand. Publishes the newest flow's state; every
/// failure is also raised to the caller. GUI thread only; a flow keeps what it needs alive, so the
/// coordinator may go first.
class OAuthCoordinator final
{
public:
    struct Options
    {
        std::shared_ptr<http::HttpClient> httpClient;
        std::shared_ptr<OAuthCallbackIntake> callbackIntake;
        /// Unset: the registered URL launcher.
        std::function<bool(const QUrl &)> launchExternalUrl;
        /// Unset: OAuthHelper::startOAuthFlow. False when the browser did not start.
        std::function<bool(const QString &)> webFlowStarter;
        std::chrono::milliseconds callbackTimeout{std::chrono::seconds(300)};
    };

    explicit OAuthCoordinator(Options options);
    ~OAuthCoordinator();

    /// Fails with OAuthStateException, OAuthTimeoutException, OAuthFlowCancelledException or
    /// another error (its text published as "UNEXPECTED_ERROR") after publishing the state.
    QCoro::Task<OAuthResult> startOAuthFlow(QString service, bool useWebFallback = false);
    /// Ends the wait of the running flow with OAuthFlowCancelledException; nothing when no flow
    /// waits.
    void cancelPendingOAuthFlow();

    [[nodiscard]] runtime::Rx<bool> &isConnecting();
    /// True from the browser's start until the callback, the end or the failure of the flow.
    [[nodiscard]] runtime::Rx<bool> &isWaitingForCallback();
    [[nodiscard]] runtime::Rx<std::optional<QString>> &activeService();
    [[nodiscard]] runtime::Rx<std::optional<QString>> &errorMessage();
    [[nodiscard]] runtime::Rx<std::optional<QString>> &errorCode();

    struct Private;

private:
    std::shared_ptr<Private> d;
};

} // namespace tavrolo::integrations
