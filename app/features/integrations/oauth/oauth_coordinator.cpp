/*
 * Connects a service account over OAuth. The native flow asks the backend for the provider URL,
 * registers its state with the callback intake, opens the browser, waits for the redirect and
 * posts its code and state back to the backend; the web fallback only opens a page. The coroutines
 * share one Private object, whose reactive fields show progress and errors. A generation number
 * keeps an older flow from writing over a newer one. Failures are published there and also thrown
 * to the caller, while a cancellation is thrown but only resets the fields.
 */
#include "features/integrations/oauth/oauth_coordinator.h"

#include "config/tavrolo_config.h"
#include "features/integrations/oauth/oauth_callback_intake.h"
#include "features/training/backend_error/api_error.h"
#include "http/http_client.h"
#include "logging/log_manager.h"
#include "platform/url_launcher.h"
#include "runtime/one_shot.h"

#include <QUrlQuery>

namespace tavrolo::integrations {

namespace {
constexpr char invalidResponse[] = "INVALID_RESPONSE";
const QString timeoutMessage =
    QStringLiteral("Connection timed out. Please try again or use web fallback.");

void logCoordinatorInfo(const QString &message)
{
    logging::getLogger().info(QStringLiteral("[OAuthCoordinator] ") + message);
}

OAuthStateException invalidProviderUrl()
{
    return OAuthStateException(QString::fromLatin1(invalidResponse),
                               QStringLiteral("Tavrolo Cloud did not return a provider URL"));
}

// The body's "errorCode" and "message", read by the backend's error rule, when it has them.
std::pair<std::optional<QString>, std::optional<QString>>
backendErrorFields(const std::optional<http::HttpResponse> &response)
{
    if (!response || !response->data.is_object())
        return {};
    const auto &body = response->data;
    const auto parsed = backend_error::ApiError::fromJson(body);
    if (!parsed)
        return {};
    std::pair<std::optional<QString>, std::optional<QString>> fields;
    // A field is passed on only when the body itself has the key, so the caller can fall back to
    // its own text or code for the other.
    if (body.contains("errorCode"))
        fields.first = parsed->errorCode;
    if (body.contains("message"))
        fields.second = parsed->message;
    return fields;
}
} // namespace

// The link handler keeps a list of its own in isCallbackService(). A service added only here would
// have its redirect dropped there, and its native flow would run into the timeout.
bool connectsThroughBackend(const QString &service)
{
    return service == QLatin1String("garmin") || service == QLatin1String("polar")
           || service == QLatin1String("oura");
}

// The base class is built first, while both texts are still intact; only then are they moved into
// the members. The result reads like "OAuthStateException: Missing code or state in callback
// (code: MISSING_PARAMETERS)".
OAuthStateException::OAuthStateException(QString code, QString message)
    : std::runtime_error(
        QStringLiteral("OAuthStateException: %1 (code: %2)").arg(message, code).toStdString())
    , m_code(std::move(code))
    , m_message(std::move(message))
{}

QString OAuthRedirectUriResolver::buildNativeRedirectUri(const QString &service)
{
    return QStringLiteral("tavrolo") + QStringLiteral("://") + QStringLiteral("oauth")
           + QStringLiteral("/callback/") + service;
}

QUrl OAuthHelper::webConnectUrl(const QString &service)
{
    return QUrl(config::TavroloConfig::production().websiteUrl + QStringLiteral("/oauth-start/")
                + service);
}

bool OAuthHelper::startOAuthFlow(const QString &service)
{
    const QUrl url = webConnectUrl(service);
    const auto launcher = platform::urlLauncher();
    // launch() is not tried when the launcher cannot open the address. Both cases return false,
    // which runFlow reports as LAUNCH_FAILED.
    return launcher->canLaunch(url) && launcher->launch(url);
}

QString OAuthHelper::launchFailedMessage(const QString &service)
{
    return QStringLiteral("Could not open your browser. Open this address in a browser to "
                          "connect: ")
           + webConnectUrl(service).toString();
}

// The state shared by the coordinator and its running coroutines. Each coroutine holds a shared
// pointer to it, so a suspended flow can still use it after the coordinator is destroyed.
struct OAuthCoordinator::Private
{
    Options options;
    runtime::Rx<bool> isConnecting{false};
    runtime::Rx<bool> isWaitingForCallback{false};
    runtime::Rx<std::optional<QString>> activeService;
    runtime::Rx<std::optional<QString>> errorMessage;
    runtime::Rx<std::optional<QString>> errorCode;
    // The signal of the latest wait, null while no flow waits for a callback.
    std::shared_ptr<OAuthCancelSignal> cancelSignal;
    // Raised by each start. If flow 1 is still suspended when flow 2 starts, the value is 2, and
    // whatever flow 1 tries to publish under number 1 is skipped.
    int flowGeneration = 0;

    // Serves the start of a flow as well as its success or cancellation, so a new attempt also
    // clears the last error.
    void resetState()
    {
        isWaitingForCallback.set(false);
        isConnecting.set(false);
        activeService.set(std::nullopt);
        errorMessage.set(std::nullopt);
        errorCode.set(std::nullopt);
    }

    // activeService stays set, so it still names the service that failed, until the next reset.
    void publishError(int generation, const QString &code, const QString &message)
    {
        if (generation != flowGeneration)
            return;
        isWaitingForCallback.set(false);
        isConnecting.set(false);
        errorMessage.set(message);
        errorCode.set(code);
    }

    void completeIfCurrent(int generation)
    {
        if (generation == flowGeneration)
            resetState();
    }
};

namespace {
using Private = OAuthCoordinator::Private;

// The parameters are taken by value because the frame lives on across suspensions, when a caller's
// reference could be gone.
QCoro::Task<OAuthCallback> waitForCallback(std::shared_ptr<Private> d, QString service)
{
    logCoordinatorInfo(QStringLiteral("Waiting for deep-link callback..."));
    auto cancelSignal = std::make_shared<OAuthCancelSignal>();
    // Stored so that cancelPendingOAuthFlow() can reach it. A second waiting flow replaces it,
    // which is why the clean-up below compares pointers before it resets.
    d->cancelSignal = cancelSignal;
    // The intake is kept alive by this frame's copy of the coordinator's state.
    const auto intake = d->options.callbackIntake;
    try {
        auto wait =
            intake->waitForServiceCallback(cancelSignal, service, d->options.callbackTimeout);
        OAuthCallback callback = co_await std::move(wait);
        // Clears only this wait's own signal; without the comparison, an older flow that ends
        // would make a newer one impossible to cancel.
        if (d->cancelSignal == cancelSignal)
            d->cancelSignal.reset();
        co_return callback;
    } catch (const OAuthIntakeTimeoutException &) {
        if (d->cancelSignal == cancelSignal)
            d->cancelSignal.reset();
        logging::getLogger().warning(
            QStringLiteral("[OAuthCoordinator] Timeout waiting for callback"));
        // The intake's exceptions are turned into the coordinator's own types, which runFlow tells
        // apart in its handlers.
        throw OAuthTimeoutException();
    } catch (const OAuthIntakeCancelledException &) {
        if (d->cancelSignal == cancelSignal)
            d->cancelSignal.reset();
        throw OAuthFlowCancelledException();
    } catch (...) {
        // Other errors, such as OAuthIntakeStateError when another waiter took the callback, pass
        // unchanged, and runFlow publishes them as UNEXPECTED_ERROR.
        if (d->cancelSignal == cancelSignal)
            d->cancelSignal.reset();
        throw;
    }
}

QCoro::Task<OAuthResult>
exchangeCallbackForToken(std::shared_ptr<Private> d, QString service, OAuthCallback callback)
{
    logCoordinatorInfo(QStringLiteral("Exchanging callback for token..."));
    // Both optionals must be set, as they are read without a test; runNativeFlow checks them
    // before the call.
    nlohmann::ordered_json body{{"code", callback.code->toStdString()},
                                {"state", callback.state->toStdString()}};
    const auto client = d->options.httpClient;
    auto request =
        client->post(QStringLiteral("/api/%1/oauth2/callback").arg(service), std::move(body));
    const http::HttpResult result = co_await std::move(request);
    // A result can hold a reply with an error status, so both are tested: 399 still counts as
    // connected, 400 does not.
    if (result && result.value().statusCode < 400) {
        logCoordinatorInfo(QStringLiteral("Successfully connected to ") + service);
        co_return OAuthResult{true, std::nullopt};
    }
    // The reply comes from the result itself for a status of 400 or more, or from the error, which
    // may have none.
    const std::optional<http::HttpResponse> response =
        result ? std::optional<http::HttpResponse>(result.value()) : result.error().response;
    const auto [code, message] = backendErrorFields(response);
    // The backend's message comes first, then the client's error text, then this general one. Text
    // and code fall back separately: a body with only a "message" is reported with that text and
    // the code NETWORK_ERROR.
    QString text = QStringLiteral("Network error occurred");
    if (message)
        text = *message;
    else if (!result && !result.error().message.isEmpty())
        text = result.error().message;
    throw OAuthStateException(code.value_or(QStringLiteral("NETWORK_ERROR")), text);
}

// The provider URL the backend answered: https with a "state", which the callback must carry.
QCoro::Task<std::pair<QUrl, QString>> requestProviderUrl(std::shared_ptr<Private> d,
                                                         QString service)
{
    const auto client = d->options.httpClient;
    nlohmann::ordered_json body{
        {"redirectUri", OAuthRedirectUriResolver::buildNativeRedirectUri(service).toStdString()}};
    auto request =
        client->post(QStringLiteral("/api/%1/oauth2/connect").arg(service), std::move(body));
    const http::HttpResult result = co_await std::move(request);
    // This is no OAuthStateException, so runFlow publishes it as UNEXPECTED_ERROR, unlike the
    // INVALID_RESPONSE of an unusable URL.
    if (!result)
        throw std::runtime_error(result.error().message.toStdString());
    const auto &data = result.value().data;
    // The key is tested first because operator[] on a const JSON value must not be used with a
    // missing key.
    if (!data.is_object() || !data.contains("url") || !data["url"].is_string())
        throw std::runtime_error("The connect response holds no provider URL text");
    const QString text = QString::fromStdString(data["url"].get<std::string>());
    if (text.isEmpty())
        throw invalidProviderUrl();
    const QUrl url(text, QUrl::StrictMode);
    const QUrlQuery query(url);
    // Only a secure page of the provider, and only one whose redirect can be told apart from a
    // planted link by its state.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()
        || !query.hasQueryItem(QStringLiteral("state"))
        || query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded).isEmpty()) {
        logCoordinatorInfo(QStringLiteral("Rejected provider URL: ") + loggableUri(url));
        throw invalidProviderUrl();
    }
    // The state is decoded the same way as in the link handler, so the two compare equal: "a%2Bb"
    // in the provider URL and "a+b" in the redirect both read "a+b".
    co_return std::pair{url, query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded)};
}

QCoro::Task<OAuthResult> runNativeFlow(std::shared_ptr<Private> d, QString service, int generation)
{
    auto providerRequest = requestProviderUrl(d, service);
    const auto [url, state] = co_await std::move(providerRequest);
    const auto intake = d->options.callbackIntake;
    // Callbacks count from before the browser opens: the redirect can beat the wait.
    const int ticket = intake->expectCallback(service, state);
    try {
        logCoordinatorInfo(QStringLiteral("Opening provider URL: ") + loggableUri(url));
        // Inside the try block, so a failed launch also closes the ticket.
        if (!d->options.launchExternalUrl(url))
            throw OAuthStateException(QStringLiteral("LAUNCH_FAILED"),
                                      OAuthHelper::launchFailedMessage(service));
        // Another flow may have started while the provider URL was being fetched; the flag then
        // belongs to that one.
        if (generation == d->flowGeneration)
            d->isWaitingForCallback.set(true);
        auto wait = waitForCallback(d, service);
        const OAuthCallback callback = co_await std::move(wait);
        logCoordinatorInfo(QStringLiteral("Received callback for ") + service);
        // The intake matched service and state but not the code, so a redirect with the right
        // state and no code, or an empty one, ends here.
        if (!callback.code || callback.code->isEmpty() || !callback.state
            || callback.state->isEmpty()) {
            throw OAuthStateException(QStringLiteral("MISSING_PARAMETERS"),
                                      QStringLiteral("Missing code or state in callback"));
        }
        // Closed before the exchange, so a repeat of the same link that arrives meanwhile is no
        // longer buffered.
        intake->closeExpectation(ticket);
        auto exchange = exchangeCallbackForToken(d, service, callback);
        co_return co_await std::move(exchange);
    } catch (...) {
        // Also reached when the exchange fails after the ticket was closed above; the second close
        // does nothing.
        intake->closeExpectation(ticket);
        throw;
    }
}

QCoro::Task<OAuthResult> runFlow(std::shared_ptr<Private> d, QString service, bool useWebFallback)
{
    // Taken before anything else, so that earlier flows count as outdated from here on. They are
    // not stopped: they run to their end without touching the fields.
    const int generation = ++d->flowGeneration;
    d->resetState();
    d->isConnecting.set(true);
    d->activeService.set(service);
    try {
        // Thrown inside the try block, so an unknown service is published as UNEXPECTED_ERROR like
        // other failures.
        if (!connectsThroughBackend(service))
            throw std::invalid_argument("No connect flow for this service");
        if (useWebFallback) {
            logCoordinatorInfo(QStringLiteral("Starting web fallback flow for ") + service);
            if (!d->options.webFlowStarter(service))
                throw OAuthStateException(QStringLiteral("LAUNCH_FAILED"),
                                          OAuthHelper::launchFailedMessage(service));
            // The fields are reset although the web page is still open, since this flow waits for
            // no callback; the false in the result tells the caller that nothing is connected yet.
            d->completeIfCurrent(generation);
            co_return OAuthResult{false, QStringLiteral("Waiting for web flow completion")};
        }
        auto flow = runNativeFlow(d, service, generation);
        OAuthResult result = co_await std::move(flow);
        d->completeIfCurrent(generation);
        // The result is returned even when a newer flow has started; only the shared fields are
        // guarded by the generation.
        co_return result;
    } catch (const OAuthFlowCancelledException &) {
        logCoordinatorInfo(QStringLiteral("OAuth flow cancelled by user"));
        d->completeIfCurrent(generation);
        throw;
    } catch (const OAuthTimeoutException &) {
        d->publishError(generation, QStringLiteral("TIMEOUT"), timeoutMessage);
        throw;
    } catch (const OAuthStateException &error) {
        // This handler must stand before the one for std::exception, which would also catch this
        // type and lose its own code.
        d->publishError(generation, error.code(), error.message());
        throw;
    } catch (const std::exception &error) {
        d->publishError(
            generation, QStringLiteral("UNEXPECTED_ERROR"), QString::fromUtf8(error.what()));
        throw;
    }
}
} // namespace

OAuthCoordinator::OAuthCoordinator(Options options)
    : d(std::make_shared<Private>())
{
    d->options = std::move(options);
    // Only the two launch functions get defaults. The callback intake and the HTTP client are used
    // without a null check, so the native flow needs both from the caller.
    if (!d->options.launchExternalUrl)
        d->options.launchExternalUrl = [](const QUrl &url) {
            return platform::urlLauncher()->launch(url);
        };
    if (!d->options.webFlowStarter)
        d->options.webFlowStarter = &OAuthHelper::startOAuthFlow;
}

// Does not cancel a running flow, which keeps its own pointer to the shared state.
OAuthCoordinator::~OAuthCoordinator() = default;

QCoro::Task<OAuthResult> OAuthCoordinator::startOAuthFlow(QString service, bool useWebFallback)
{
    return runFlow(d, std::move(service), useWebFallback);
}

void OAuthCoordinator::cancelPendingOAuthFlow()
{
    // Works only while a flow waits for its callback; during the connect request or the token
    // exchange there is no signal and the call does nothing. The isSet() test covers a second call
    // before the wait has resumed.
    if (d->cancelSignal && !d->cancelSignal->isSet())
        d->cancelSignal->set(true);
}

// The reference points into the shared state, so it must not be kept beyond the coordinator's
// life. The same holds for the accessors below.
runtime::Rx<bool> &OAuthCoordinator::isConnecting()
{
    return d->isConnecting;
}

runtime::Rx<bool> &OAuthCoordinator::isWaitingForCallback()
{
    return d->isWaitingForCallback;
}

runtime::Rx<std::optional<QString>> &OAuthCoordinator::activeService()
{
    return d->activeService;
}

runtime::Rx<std::optional<QString>> &OAuthCoordinator::errorMessage()
{
    return d->errorMessage;
}

runtime::Rx<std::optional<QString>> &OAuthCoordinator::errorCode()
{
    return d->errorCode;
}

} // namespace tavrolo::integrations
