#include "features/integrations/oauth/deep_link_handler.h"

#include "http/redaction.h"
#include "logging/log_manager.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace tavrolo::integrations {

namespace {
constexpr char scheme[] = "tavrolo";
constexpr char callbackHost[] = "oauth";
constexpr char linkPrefix[] = "tavrolo://";
constexpr qsizetype minStartupLinkBytes = 10;

void printHandlerLine(const QString &message)
{
    logging::getLogger().debug(QStringLiteral("[DeepLinkHandler] ") + message);
}

QString linkFlag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Only the services whose connect flow this application runs; any other path is no callback
// of ours.
bool isCallbackService(const QString &service)
{
    // The comparison is exact: the path pattern lets "Garmin" through, but it is refused here.
    return service == QLatin1String("garmin") || service == QLatin1String("polar")
           || service == QLatin1String("oura");
}
} // namespace

QString OAuthCallback::toString() const
{
    return QStringLiteral("OAuthCallback(service: %1, hasCode: %2, hasState: %3)")
        .arg(service, linkFlag(code.has_value()), linkFlag(state.has_value()));
}

QString loggableUri(const QUrl &uri)
{
    QUrl copy = uri;
    // A user name or password in the link would otherwise end up in the log.
    copy.setUserInfo({});
    if (!copy.hasQuery() || copy.query().isEmpty())
        return copy.toString();
    auto items = QUrlQuery(copy).queryItems(QUrl::FullyEncoded);
    // Keys are decoded before the test, so a "code" written as "%63ode" is masked too. The values
    // stay encoded, because they go back into a query.
    for (auto &[key, value] : items) {
        // The request log's rule: "code" and "state" are among its secret keys.
        if (http::isSecretQueryKey(QUrl::fromPercentEncoding(key.toUtf8())))
            value = QStringLiteral("redacted");
    }
    QUrlQuery masked;
    masked.setQueryItems(items);
    // The items are still percent-encoded, so strict mode takes them as they are; the tolerant
    // mode would try to correct them.
    copy.setQuery(masked.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return copy.toString();
}

std::optional<QString> startupDeepLink(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        const QByteArray bytes = argument.toUtf8();
        if (bytes.size() >= minStartupLinkBytes && bytes.startsWith(linkPrefix))
            return argument;
    }
    return std::nullopt;
}

DeepLinkHandler::DeepLinkHandler(std::optional<QString> initialLink, QObject *parent)
    : QObject(parent)
    , m_initialLink(std::move(initialLink))
{}

void DeepLinkHandler::initialize()
{
    if (m_initialized) {
        printHandlerLine(QStringLiteral("Already initialized, skipping"));
        return;
    }
    printHandlerLine(QStringLiteral("Initializing..."));
    if (m_initialLink) {
        // Strict parsing makes a malformed link invalid where the tolerant mode would repair it.
        const QUrl link(*m_initialLink, QUrl::StrictMode);
        if (link.isValid()) {
            printHandlerLine(QStringLiteral("Initial link received: ") + loggableUri(link));
            handleUri(link);
        } else {
            // Qt's message quotes the whole link, code and state with it.
            printHandlerLine(QStringLiteral("Error getting initial link: ")
                             + http::loggableUrlError(link) + QStringLiteral(": ")
                             + http::loggableUrlText(*m_initialLink));
        }
    }
    // Set after the link was handled, so a listener called directly during it still reads
    // isInitialized() as false. An invalid link also counts as handled and is not tried again.
    m_initialized = true;
    printHandlerLine(QStringLiteral("Initialized successfully"));
}

void DeepLinkHandler::handleUri(const QUrl &uri)
{
    if (uri.scheme() != QLatin1String(scheme)) {
        printHandlerLine(QStringLiteral("Ignoring non-tavrolo URI: ") + loggableUri(uri));
        return;
    }
    // A callback link is short; a long one is no provider redirect and is not parsed further.
    if (uri.toEncoded().size() > maxLinkBytes) {
        // Exactly 4096 encoded bytes still pass. A percent escape counts as three bytes, not as
        // one character.
        printHandlerLine(QStringLiteral("Ignoring a link longer than %1 bytes").arg(maxLinkBytes));
        return;
    }
    if (uri.host() != QLatin1String(callbackHost)) {
        printHandlerLine(QStringLiteral("Ignoring non-oauth host: ") + uri.host());
        return;
    }
    // Compiled once and anchored at both ends: "/callback/polar" gives "polar", while
    // "/callback/polar/" does not match.
    static const QRegularExpression pathPattern(QStringLiteral("^/callback/([A-Za-z0-9_]+)$"));
    const QString path = uri.path();
    const QRegularExpressionMatch match = pathPattern.match(path);
    if (!match.hasMatch()) {
        printHandlerLine(QStringLiteral("URI path does not match OAuth callback pattern: ") + path);
        return;
    }
    const QString service = match.captured(1);
    if (service.isEmpty()) {
        printHandlerLine(QStringLiteral("Could not extract service from path: ") + path);
        return;
    }
    if (!isCallbackService(service)) {
        printHandlerLine(QStringLiteral("Ignoring a callback for an unknown service: ") + service);
        return;
    }
    const QUrlQuery query(uri);
    // Tells a missing key from an empty value: "?code=" gives an empty text, so hasCode is true,
    // and the coordinator later refuses the empty code.
    const auto value = [&query](const QString &key) -> std::optional<QString> {
        if (!query.hasQueryItem(key))
            return std::nullopt;
        return query.queryItemValue(key, QUrl::FullyDecoded);
    };
    OAuthCallback callback{service, value(QStringLiteral("code")), value(QStringLiteral("state"))};
    QStringList keys;
    for (const auto &[key, item] : query.queryItems(QUrl::FullyDecoded))
        keys << key;
    printHandlerLine(
        QStringLiteral("Parsed OAuth callback service=%1 host=%2 path=%3 queryKeys=[%4]")
            .arg(service, uri.host(), path, keys.join(QLatin1Char(','))));
    const bool hasCode = callback.code.has_value();
    const bool hasState = callback.state.has_value();
    // A link without a code can still reach a waiting flow. One without a state goes no further
    // than OAuthCallbackIntake, which buffers only callbacks whose state is expected.
    if (!hasCode || !hasState) {
        // Published anyway: the connect flow turns it into its own error.
        printHandlerLine(QStringLiteral("Missing required query parameters. hasCode=%1 hasState=%2")
                             .arg(linkFlag(hasCode), linkFlag(hasState)));
    }
    printHandlerLine(QStringLiteral("Emitting OAuth callback: service=%1 hasCode=%2 hasState=%3")
                         .arg(service, linkFlag(hasCode), linkFlag(hasState)));
    emit callbackPublished(callback);
}

} // namespace tavrolo::integrations
