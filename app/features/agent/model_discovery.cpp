/*
 * Asks a model server for its list of models and returns them filtered and sorted by display name.
 * One client class does the work for several servers; what differs between them sits in the
 * ModelServerKind constants, which the small subclasses at the end pass to it. listModels builds
 * the address with modelsUri, attaches the key, sends the request and then reads the answer by the
 * field names of its kind. Failures of the connection, the HTTP status or the key's transport
 * throw LocalServerApiException, while an unusable base URL or answer body throws
 * ModelDiscoveryFormatError.
 */
#include "features/agent/model_discovery.h"

#include "common/json_member.h"
#include "http/http_client.h"
#include "http/redaction.h"
#include "http/secret_transport.h"

#include <QRegularExpression>

#include <algorithm>

namespace tavrolo::agent {

namespace {

using Json = nlohmann::ordered_json;

// An empty string switches off the step that would use it: here the path comes from the base URL,
// the id doubles as display name and the type is not tested. The pattern is matched from the start
// of the id, so gpt-4o and o3-mini pass while text-embedding-3-small is dropped.
const ModelServerKind openAiKind{.label = "OpenAI",
                                 .withArticle = false,
                                 .fixedPath = "",
                                 .alwaysAuthorize = true,
                                 .listField = "data",
                                 .idField = "id",
                                 .displayNameField = "",
                                 .requiredType = "",
                                 .idPattern = "^(gpt-|o[134]-|chatgpt-)",
                                 .unauthorizedMessage = "Invalid API key."};
const ModelServerKind lmStudioKind{.label = "LM Studio",
                                   .withArticle = false,
                                   .fixedPath = "/api/v1/models",
                                   .alwaysAuthorize = false,
                                   .listField = "models",
                                   .idField = "key",
                                   .displayNameField = "display_name",
                                   .requiredType = "llm",
                                   .idPattern = "",
                                   .unauthorizedMessage = ""};
// Same answer format as OpenAI's, but without an id filter, and the key header is sent only when a
// key is given.
const ModelServerKind ollamaKind{.label = "Ollama",
                                 .withArticle = false,
                                 .fixedPath = "",
                                 .alwaysAuthorize = false,
                                 .listField = "data",
                                 .idField = "id",
                                 .displayNameField = "",
                                 .requiredType = "",
                                 .idPattern = "",
                                 .unauthorizedMessage = ""};

// The label is a common noun, so messages need an article: "Could not connect to the model
// server."
const ModelServerKind openAiCompatibleKind{.label = "model server",
                                           .withArticle = true,
                                           .fixedPath = "",
                                           .alwaysAuthorize = false,
                                           .listField = "data",
                                           .idField = "id",
                                           .displayNameField = "",
                                           .requiredType = "",
                                           .idPattern = "",
                                           .unauthorizedMessage = ""};

QString label(const ModelServerKind &kind)
{
    return QString::fromLatin1(kind.label);
}

/// The server as the object of a sentence: "Ollama", "the model server".
QString named(const ModelServerKind &kind)
{
    if (!kind.withArticle)
        return label(kind);
    return QStringLiteral("the ") + label(kind);
}

/// The server opening a sentence: "Ollama", "The model server".
QString opening(const ModelServerKind &kind)
{
    if (!kind.withArticle)
        return label(kind);
    return QStringLiteral("The ") + label(kind);
}

/// A field as text: a text itself, nothing for a missing or null value, else its JSON.
QString fieldText(const Json &entry, const char *key)
{
    const auto *it = common::presentJsonMember(entry, key);
    if (!it)
        return {};
    // A number is accepted too: an id of 7 becomes "7".
    const QString text = it->is_string() ? QString::fromStdString(it->get<std::string>())
                                         : QString::fromStdString(it->dump());
    return text.trimmed();
}

bool kept(const ModelServerKind &kind, const Json &entry, const QString &id)
{
    if (id.isEmpty())
        return false;
    // Only an entry that states another type is dropped; one with a missing or null type stays.
    if (*kind.requiredType) {
        const auto type = entry.find("type");
        if (type != entry.end() && !type->is_null() && *type != kind.requiredType)
            return false;
    }
    if (*kind.idPattern)
        return QRegularExpression(QString::fromLatin1(kind.idPattern)).match(id).hasMatch();
    return true;
}

// Ten seconds each to connect and to receive, so an unreachable server fails instead of leaving
// the caller waiting.
http::HttpClientOptions discoveryOptions()
{
    http::HttpClientOptions options;
    options.connectTimeout = std::chrono::seconds(10);
    options.receiveTimeout = std::chrono::seconds(10);
    return options;
}

} // namespace

// The base class is initialised first, so it reads the message before the last initialiser moves
// it.
LocalServerApiException::LocalServerApiException(QUrl url, QString message)
    : std::runtime_error(message.toStdString())
    , m_url(std::move(url))
    , m_message(std::move(message))
{}

QString LocalServerApiException::toString() const
{
    // The address goes through loggableUrl, as this text may end up in a log.
    return m_message + QStringLiteral(" Request: ") + http::loggableUrl(m_url);
}

ModelDiscoveryApi::ModelDiscoveryApi(const ModelServerKind &kind)
    : m_kind(kind)
    , m_client(std::make_shared<http::HttpClient>(discoveryOptions()))
{}

ModelDiscoveryApi::~ModelDiscoveryApi() = default;

QUrl ModelDiscoveryApi::modelsUri(const QString &baseUrl) const
{
    QUrl url(baseUrl.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        throw ModelDiscoveryFormatError(http::loggableUrlError(url).toStdString());
    // Catches input without a scheme such as localhost:1234, which parses as scheme "localhost"
    // with no host.
    if (url.scheme().isEmpty() || url.host().isEmpty())
        throw ModelDiscoveryFormatError(
            QString(QStringLiteral("Enter a valid ") + label(m_kind) + QStringLiteral(" base URL."))
                .toStdString());
    if (*m_kind.fixedPath) {
        url.setPath(QString::fromLatin1(m_kind.fixedPath));
        return url;
    }
    QString path = url.path();
    if (path.endsWith(u'/'))
        path.chop(1);
    const bool hasSegment =
        std::ranges::any_of(path.split(u'/'), [](const QString &s) { return !s.isEmpty(); });
    url.setPath((hasSegment ? path : QStringLiteral("/v1")) + QStringLiteral("/models"));
    return url;
}

QCoro::Task<std::vector<LmStudioModel>> ModelDiscoveryApi::listModels(QString apiKey,
                                                                      QString baseUrl) const
{
    // Copied: the answer may come after this client is gone.
    const ModelServerKind &kind = m_kind;
    // Shares ownership, so the HTTP client outlives the await even if this object does not.
    const std::shared_ptr<http::HttpClient> client = m_client;
    // Thrown inside a coroutine, so a bad base URL reaches the caller through the awaited task.
    const QUrl url = modelsUri(baseUrl);
    const QString key = apiKey.trimmed();
    http::HttpRequest request;
    request.path = url.toString(QUrl::FullyEncoded);
    if (!key.isEmpty() || kind.alwaysAuthorize) {
        // Checked before the header is set and the request is sent, so a refused key does not
        // leave the process. An empty key has nothing to protect and skips the check.
        if (!key.isEmpty() && !http::maySendSecretTo(url))
            throw LocalServerApiException(url, QString::fromLatin1(http::secretNeedsHttpsMessage));
        request.headers.set("Authorization", "Bearer " + key.toUtf8());
    }
    const http::HttpResult result = co_await client->send(std::move(request));
    if (!result) {
        const http::HttpError &error = result.error();
        // No response means that no HTTP status arrived, so the failure is told as a connection
        // problem.
        if (!error.response)
            throw LocalServerApiException(
                url, QStringLiteral("Could not connect to ") + named(kind) + u'.');
        const int status = error.response->statusCode;
        // Kinds without a message of their own fall through, giving for example "Ollama returned
        // HTTP 401."
        if (status == 401 && *kind.unauthorizedMessage)
            throw LocalServerApiException(url, QString::fromLatin1(kind.unauthorizedMessage));
        throw LocalServerApiException(url,
                                      opening(kind) + QStringLiteral(" returned HTTP ")
                                          + QString::number(status) + u'.');
    }
    const Json &body = result.value().data;
    // The order matters: indexing a const JSON object with a missing key is undefined, so contains
    // has to come before the brackets.
    if (!body.is_object() || !body.contains(kind.listField) || !body[kind.listField].is_array())
        throw ModelDiscoveryFormatError(
            QString(opening(kind) + QStringLiteral(" returned an invalid models response."))
                .toStdString());
    std::vector<LmStudioModel> models;
    for (const Json &entry : body[kind.listField]) {
        // A malformed entry is skipped, so it does not cost the user the rest of the list.
        if (!entry.is_object())
            continue;
        const QString id = fieldText(entry, kind.idField);
        if (!kept(kind, entry, id))
            continue;
        QString shown =
            *kind.displayNameField ? fieldText(entry, kind.displayNameField) : QString();
        // The id fills in when the server gives no display name or a blank one, so the sort below
        // has text to compare.
        models.push_back({.id = id, .displayName = shown.isEmpty() ? id : shown});
    }
    // Case-sensitive, so "Zeta" comes before "alpha"; models with equal names keep the server's
    // order.
    std::ranges::stable_sort(models, [](const LmStudioModel &a, const LmStudioModel &b) {
        return QString::compare(a.displayName, b.displayName, Qt::CaseSensitive) < 0;
    });
    co_return models;
}

// This constructor and those below only choose a kind; the behaviour is all in the base class.
OpenAiApi::OpenAiApi()
    : ModelDiscoveryApi(openAiKind)
{}

LmStudioApi::LmStudioApi()
    : ModelDiscoveryApi(lmStudioKind)
{}

OllamaApi::OllamaApi()
    : ModelDiscoveryApi(ollamaKind)
{}

OpenAiCompatibleApi::OpenAiCompatibleApi()
    : ModelDiscoveryApi(openAiCompatibleKind)
{}

} // namespace tavrolo::agent
