#pragma once

#include "core/widget_spec/model_read_error.h"
#include "runtime/runtime_fwd.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::http {
class HttpClient;
struct HttpError;
struct HttpResponse;
} // namespace tavrolo::http

namespace tavrolo::agent {

/// "&", then "<", then ">" as entities; nothing else.
[[nodiscard]] QString escapeXmlText(const QString &text);

/// The service's input: the user's preferences (trimmed, escaped; left out when blank), the
/// prompt as typed, and the attached context's JSON text when there is one.
[[nodiscard]] QString widgetServiceInput(const QString &customInstructions,
                                         const QString &userInput,
                                         const std::optional<widget_spec::Json> &context);

/// The token counts a widget answer may carry.
struct WidgetTokenUsage
{
    qint64 promptTokens = 0;
    qint64 completionTokens = 0;
    qint64 totalTokens = 0;

    /// Every key required and an integer; otherwise std::invalid_argument.
    static WidgetTokenUsage fromJson(const widget_spec::Json &json);
};

/// The answer of the cloud widget generation or copy service.
struct WidgetServiceResponse
{
    /// "tool_instruction" for a result, "error" for a failure.
    QString type{};
    std::optional<QString> tool{};
    std::optional<widget_spec::Json> arguments{};
    std::optional<WidgetTokenUsage> usage{};
    std::optional<QString> message{};

    [[nodiscard]] bool isError() const { return type == QLatin1String("error"); }

    [[nodiscard]] bool isToolInstruction() const
    {
        return type == QLatin1String("tool_instruction");
    }

    /// A value of the wrong type (or a missing "type") throws std::invalid_argument.
    static WidgetServiceResponse fromJson(const widget_spec::Json &json);
    static WidgetServiceResponse error(QString message);
};

/// Where a cloud widget request goes and what it may rely on. The registry supplies the settings
/// holder and the consent prompt; the host is the screen the consent dialog opens over.
struct AgentApiServiceParts
{
    runtime::ServiceRegistry *registry = nullptr;
    /// The shared backend client at the moment of a request (its base URL the maker's API host,
    /// the account's token on it).
    std::function<std::shared_ptr<http::HttpClient>()> backendClient;
    /// A client without base URL or token, for the user's own server.
    std::shared_ptr<http::HttpClient> ownServerClient;
    /// The screen a consent dialog opens over; none when nothing is shown.
    std::function<QPointer<QObject>()> dialogHost;
};

/// What the widget generation and copy services share: the address, the consent before a
/// request, and the mapping of every answer and failure to a response for the user.
class AgentApiService
{
public:
    explicit AgentApiService(AgentApiServiceParts parts);
    virtual ~AgentApiService() = default;

    /// The custom server address followed by the path, else "/api" and the path on the backend.
    [[nodiscard]] QString buildEndpointUrl(const QString &path) const;
    /// True when the request may go: at once for the user's own server, else after consent.
    QCoro::Task<bool> ensureCloudAiConsentForRequest() const;

    [[nodiscard]] static QString getErrorMessageForStatusCode(int status, const QString &name);
    [[nodiscard]] static QString handleError(const http::HttpError &error,
                                             const QString &serviceName);

protected:
    struct Endpoint
    {
        QString serviceName;
        QString displayName;
        QString path;
    };

    /// Consent, then the POST of the input, then the answer as a response; never throws past
    /// the consent check.
    QCoro::Task<WidgetServiceResponse> send(Endpoint endpoint, QString input) const;
    [[nodiscard]] QString customInstructions() const;

private:
    [[nodiscard]] std::optional<QString> customServerUrl() const;

    AgentApiServiceParts m_parts;
};

class WidgetGenerateApiService final : public AgentApiService
{
public:
    using AgentApiService::AgentApiService;

    /// Attachments are the context maps of the user's attachments; none or empty sends no
    /// context.
    QCoro::Task<WidgetServiceResponse>
    generateWidget(std::optional<std::vector<widget_spec::Json>> attachments, QString userInput);
};

class WidgetCopyApiService final : public AgentApiService
{
public:
    using AgentApiService::AgentApiService;

    QCoro::Task<WidgetServiceResponse> copyWidget(QString userInput, widget_spec::Json widget);
};

} // namespace tavrolo::agent
