/*
 * Sends widget requests to an AI service and turns whatever comes back into one response type. The
 * two public calls build a tagged input text and pass it with their endpoint to a shared send,
 * which settles consent, picks the user's own server or the backend, posts the input and reads the
 * answer. Refused consent, HTTP errors and malformed answers come back as responses of type
 * "error" with a readable message. Settings are read anew for each request, so a changed server or
 * instruction applies to the next one.
 */
#include "features/agent/widget_api_service.h"

#include "common/json_member.h"
#include "features/agent/cloud_ai_consent.h"
#include "features/settings/settings_notifier.h"
#include "http/http_client.h"
#include "http/request_timeouts.h"
#include "l10n/l10n.h"
#include "logging/log_manager.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <chrono>
#include <stdexcept>

namespace tavrolo::agent {

namespace {

using widget_spec::Json;

constexpr qsizetype maxLoggedResponseChars = 12000;
constexpr auto sendTimeout = std::chrono::seconds(30);
constexpr auto receiveTimeout = std::chrono::seconds(300);

QString stringOf(const Json &value)
{
    return QString::fromStdString(value.get<std::string>());
}

// None when the lookup finds no member; a member of another kind throws, so a wrong type is not
// mistaken for a missing value.
std::optional<QString> optionalText(const Json &json, const char *key)
{
    const auto *it = common::presentJsonMember(json, key);
    if (!it)
        return std::nullopt;
    if (!it->is_string())
        throw std::invalid_argument(std::string("\"") + key + "\" is not a text");
    return stringOf(*it);
}

// Numbers written with a fraction are refused too: 12 is accepted, while 12.0 is a floating-point
// value to the JSON library and throws, as does "12".
qint64 requiredInteger(const Json &json, const char *key)
{
    const auto *it = common::jsonMember(json, key);
    if (!it || !it->is_number_integer())
        throw std::invalid_argument(std::string("\"") + key + "\" is not an integer");
    return it->get<qint64>();
}

QString jsonText(const Json &json)
{
    return QString::fromStdString(json.dump());
}

/// The stored consent version, none when nothing is stored or no store is registered.
QCoro::Task<std::optional<int>> storedConsentVersion()
{
    // A failed read counts as no stored version. The request then goes out without the consent
    // header instead of failing.
    try {
        co_return co_await CloudAiConsentPreferences::readStoredVersion();
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}

/// The parsed answer of a 200 with a JSON object; none for any other answer, each logged.
std::optional<WidgetServiceResponse> handleResponse(const http::HttpResponse &response,
                                                    const QString &serviceName)
{
    auto &log = logging::getLogger();
    const int status = response.statusCode;
    // None means that the caller has to choose the user's message, which it does from the same
    // status code. Only 200 counts as success here, so a 204 is logged as an HTTP error.
    if (status == 429) {
        log.warning(serviceName + QStringLiteral(": Rate limited"));
        return std::nullopt;
    }
    if (status == 200 && response.data.is_object()) {
        // The cut applies to the logged text alone, and the full data is parsed below. A text of
        // 12001 characters is logged as its first 12000 plus the marker.
        QString raw = jsonText(response.data);
        if (raw.size() > maxLoggedResponseChars)
            raw = raw.left(maxLoggedResponseChars) + QStringLiteral("...(truncated)");
        log.debug(serviceName + QStringLiteral(": Raw response data: ") + raw);
        // An object without a valid "type" throws here; the catch in send turns that into an
        // "Unexpected error" response.
        return WidgetServiceResponse::fromJson(response.data);
    }
    if (status == 200) {
        log.error(serviceName + QStringLiteral(": Invalid response format"),
                  jsonText(Json{{"responseType", response.data.type_name()},
                                {"responseData", response.data}}));
        return std::nullopt;
    }
    const QString body = response.rawBody.isEmpty() ? QStringLiteral("No body available")
                                                    : QString::fromUtf8(response.rawBody);
    log.error(serviceName + QStringLiteral(": HTTP error ") + QString::number(status),
              jsonText(Json{{"statusCode", status},
                            {"statusMessage", response.reasonPhrase.toStdString()},
                            {"responseBody", body.toStdString()}}));
    return std::nullopt;
}

} // namespace

QString escapeXmlText(const QString &text)
{
    QString escaped = text;
    // The ampersand has to go first, or it would escape the entities added after it: "a<b" would
    // end as "a&amp;lt;b" instead of "a&lt;b".
    escaped.replace(u'&', QStringLiteral("&amp;"));
    escaped.replace(u'<', QStringLiteral("&lt;"));
    escaped.replace(u'>', QStringLiteral("&gt;"));
    return escaped;
}

// The sections come in a fixed order: preferences, input, context. Blank instructions and a
// missing context leave out their whole section, while the input section is written even when
// empty.
QString widgetServiceInput(const QString &customInstructions,
                           const QString &userInput,
                           const std::optional<widget_spec::Json> &context)
{
    QString input;
    const QString preferences = customInstructions.trimmed();
    if (!preferences.isEmpty())
        input += QStringLiteral("<user_preferences>") + escapeXmlText(preferences)
                 + QStringLiteral("</user_preferences>");
    input += QStringLiteral("<user_input>") + userInput + QStringLiteral("</user_input>");
    if (context)
        input += QStringLiteral("<user_attached_context>") + jsonText(*context)
                 + QStringLiteral("</user_attached_context>");
    return input;
}

// All three counts are required, so a usage map lacking one of them throws.
WidgetTokenUsage WidgetTokenUsage::fromJson(const widget_spec::Json &json)
{
    if (!json.is_object())
        throw std::invalid_argument("\"usage\" is not a map");
    return {.promptTokens = requiredInteger(json, "promptTokens"),
            .completionTokens = requiredInteger(json, "completionTokens"),
            .totalTokens = requiredInteger(json, "totalTokens")};
}

// Throws on the first member of the wrong kind. Usage is read first, so a malformed usage rejects
// the whole answer even when the rest is good.
WidgetServiceResponse WidgetServiceResponse::fromJson(const widget_spec::Json &json)
{
    WidgetServiceResponse response;
    if (const auto *usage = common::presentJsonMember(json, "usage"))
        response.usage = WidgetTokenUsage::fromJson(*usage);
    const auto *type = common::jsonMember(json, "type");
    if (!type || !type->is_string())
        throw std::invalid_argument("\"type\" is not a text");
    response.type = stringOf(*type);
    response.tool = optionalText(json, "tool");
    // A null counts as not given; any other value that is not a map throws.
    if (const auto arguments = json.find("arguments");
        arguments != json.end() && !arguments->is_null()) {
        if (!arguments->is_object())
            throw std::invalid_argument("\"arguments\" is not a map");
        response.arguments = *arguments;
    }
    response.message = optionalText(json, "message");
    return response;
}

// Gives local failures the shape of a service answer, so callers tell them apart by the type
// alone. The tool, arguments and usage keep their defaults.
WidgetServiceResponse WidgetServiceResponse::error(QString message)
{
    return {.type = QStringLiteral("error"), .message = std::move(message)};
}

AgentApiService::AgentApiService(AgentApiServiceParts parts)
    : m_parts(std::move(parts))
{}

// None stands for the backend: it covers a missing registry, no registered settings and an empty
// URL alike. Both the address and the choice of client in send depend on this answer.
std::optional<QString> AgentApiService::customServerUrl() const
{
    const auto notifier =
        m_parts.registry ? m_parts.registry->tryFind<settings::SettingsNotifier>() : nullptr;
    if (!notifier)
        return std::nullopt;
    const std::optional<QString> &url = notifier->settings().customLLMUrl();
    if (!url || url->isEmpty())
        return std::nullopt;
    return url;
}

// Without a registry or settings this is an empty text, which makes the input builder drop the
// preferences section.
QString AgentApiService::customInstructions() const
{
    const auto notifier =
        m_parts.registry ? m_parts.registry->tryFind<settings::SettingsNotifier>() : nullptr;
    return notifier ? notifier->settings().localAgentCustomInstructions() : QString();
}

// The path is appended as it stands and must begin with a slash: "/ai/widget-copy" becomes
// "/api/ai/widget-copy" when no own server is set.
QString AgentApiService::buildEndpointUrl(const QString &path) const
{
    if (const auto url = customServerUrl())
        return *url + path;
    return QStringLiteral("/api") + path;
}

// The consent concerns the cloud backend, so a request to the user's own server passes without a
// dialog. Otherwise the stored consent or the dialog decides.
QCoro::Task<bool> AgentApiService::ensureCloudAiConsentForRequest() const
{
    if (const auto url = customServerUrl(); url && !url->trimmed().isEmpty())
        co_return true;
    runtime::ServiceRegistry *registry = m_parts.registry;
    // The tracked pointer turns null when the host object is destroyed. Without a host there is
    // nowhere to show the dialog, so the answer is no.
    const QPointer<QObject> host = m_parts.dialogHost ? m_parts.dialogHost() : nullptr;
    if (!registry || !host)
        co_return false;
    auto preferences =
        std::make_shared<CloudAiConsentPreferences>(registry->find<platform::PreferencesStore>());
    co_return co_await ensureCloudAiConsent(host, std::move(preferences), *registry);
}

// For statuses that arrive as a completed response; errors reported by the client itself go
// through handleError. A 404 for "Widget copy" reads "Widget copy service is not available. Please
// try again later."
QString AgentApiService::getErrorMessageForStatusCode(int status, const QString &name)
{
    if (status == 404)
        return name + QStringLiteral(" service is not available. Please try again later.");
    return QStringLiteral("Tavrolo Cloud error: HTTP ") + QString::number(status)
           + QStringLiteral(". Please try again.");
}

// Logs the error with its kind, then picks the first matching message. An error that carries no
// status matches neither status check, since an empty optional equals no number.
QString AgentApiService::handleError(const http::HttpError &error, const QString &serviceName)
{
    logging::getLogger().error(serviceName + QStringLiteral(": ") + http::toString(error.kind),
                               error.message);
    const std::optional<int> status = error.statusCode();
    // This status is handled as a consent that no longer holds. The stored consent is cleared in
    // the background because this function is no coroutine and has to return its message at once.
    if (status == 428) {
        runtime::fireAndForget(CloudAiConsentPreferences::invalidateStoredConsent(),
                               QStringLiteral("Clearing the cloud AI consent"));
        return QString::fromLatin1(consentRenewalMessage);
    }
    if (error.kind == http::HttpErrorKind::ConnectionTimeout
        || error.kind == http::HttpErrorKind::ReceiveTimeout)
        return QStringLiteral(
            "Connection timed out. Please check your internet connection and try again.");
    if (error.kind == http::HttpErrorKind::ConnectionError)
        return QStringLiteral(
            "Connection failed. Please check your internet connection and try again.");
    if (status == 404)
        return QStringLiteral("Service is not available. Please try again later.");
    return QStringLiteral("Network error: ")
           + (error.message.isEmpty() ? QStringLiteral("Unknown error") : error.message);
}

// The endpoint and input are taken by value, so they live in the coroutine's frame across the
// awaits.
QCoro::Task<WidgetServiceResponse> AgentApiService::send(Endpoint endpoint, QString input) const
{
    // Copied: the answer may arrive after the caller let go of this service.
    const AgentApiServiceParts parts = m_parts;
    // The host is looked up here only to choose the refusal text; the consent check fetches it
    // again for the dialog.
    const QPointer<QObject> host = parts.dialogHost ? parts.dialogHost() : nullptr;
    const QString refusal =
        host ? l10n::L10n::pick(u"Allow cloud AI before sending a request.",
                                u"Salli pilvi-AI ennen pyynnön lähettämistä.")
             : QStringLiteral("Cloud AI consent is required before sending a request.");
    // Read before the dialog may suspend: nothing of this service is touched after it.
    const bool ownServer = customServerUrl().has_value();
    // Fixed together with the choice of server, so a setting changed while the dialog is open
    // cannot send one server's address to the other's client.
    const QString url = buildEndpointUrl(endpoint.path);
    if (!co_await ensureCloudAiConsentForRequest())
        co_return WidgetServiceResponse::error(refusal);
    const std::shared_ptr<http::HttpClient> client =
        ownServer ? parts.ownServerClient : (parts.backendClient ? parts.backendClient() : nullptr);
    // Thrown outside the try block, so a missing client reaches the caller as an exception and not
    // as an error response.
    if (!client)
        throw std::runtime_error("No HTTP client is registered");
    try {
        logging::getLogger().debug(endpoint.serviceName + QStringLiteral(": Sending request to ")
                                   + url);
        http::HttpRequest request;
        request.method = "POST";
        request.path = url;
        request.headers.set("Content-Type", "application/json");
        // An empty stored version does not equal the current one, so the header is sent only when
        // the stored consent is of exactly this version.
        if (co_await storedConsentVersion() == currentCloudAiConsentVersion)
            request.headers.set(cloudAiConsentHeader,
                                QByteArray::number(currentCloudAiConsentVersion));
        request.body = Json{{"input", input.toStdString()}};
        http::setRequestTimeouts(request, sendTimeout, receiveTimeout);
        const http::HttpResult result = co_await client->send(std::move(request));
        if (!result)
            co_return WidgetServiceResponse::error(
                handleError(result.error(), endpoint.serviceName));
        // Refers into the result, which stays in this frame until the function returns.
        const http::HttpResponse &response = result.value();
        if (auto parsed = handleResponse(response, endpoint.serviceName))
            co_return std::move(*parsed);
        // Reached only when no answer was parsed. The 200 case below therefore means a body that
        // was not a JSON object, and what remains are the other statuses.
        if (response.statusCode == 429)
            co_return WidgetServiceResponse::error(QStringLiteral(
                "Too many requests. Please wait a few moments before trying again."));
        if (response.statusCode == 200)
            co_return WidgetServiceResponse::error(
                QStringLiteral("Invalid response format from server."));
        co_return WidgetServiceResponse::error(
            getErrorMessageForStatusCode(response.statusCode, endpoint.displayName));
    } catch (const std::exception &e) {
        const QString what = QString::fromUtf8(e.what());
        logging::getLogger().error(endpoint.serviceName + QStringLiteral(": Unexpected error"),
                                   what);
        co_return WidgetServiceResponse::error(QStringLiteral("Unexpected error: ") + what);
    }
}

QCoro::Task<WidgetServiceResponse>
WidgetGenerateApiService::generateWidget(std::optional<std::vector<widget_spec::Json>> attachments,
                                         QString userInput)
{
    std::optional<Json> context;
    // An empty list is treated like none, so the input gets no context section instead of one with
    // an empty array.
    if (attachments && !attachments->empty()) {
        Json list = Json::array();
        // The attachments are this coroutine's own copy, so they can be moved out one by one.
        for (Json &attachment : *attachments)
            list.push_back(std::move(attachment));
        context = Json{{"attachments", std::move(list)}};
    }
    QString input = widgetServiceInput(customInstructions(), userInput, context);
    // Named first: g++ 12 destroys a braced temporary of a co_await operand twice.
    auto sending = send({.serviceName = QStringLiteral("WidgetGenerateApiService"),
                         .displayName = QStringLiteral("Widget generate"),
                         .path = QStringLiteral("/ai/widget-generate")},
                        std::move(input));
    co_return co_await std::move(sending);
}

QCoro::Task<WidgetServiceResponse> WidgetCopyApiService::copyWidget(QString userInput,
                                                                    widget_spec::Json widget)
{
    // The widget is always passed as context, under its own key, so the service gets it beside the
    // user's words.
    QString input = widgetServiceInput(
        customInstructions(), userInput, Json{{"tavrolo_widget", std::move(widget)}});
    // The task gets a name here for the same reason as in generateWidget; folding it into the
    // await would bring the braced temporary back.
    auto sending = send({.serviceName = QStringLiteral("WidgetCopyApiService"),
                         .displayName = QStringLiteral("Widget copy"),
                         .path = QStringLiteral("/ai/widget-copy")},
                        std::move(input));
    co_return co_await std::move(sending);
}

} // namespace tavrolo::agent
