#pragma once

#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace tavrolo::http {
class HttpClient;
}

namespace tavrolo::agent {

/// One model a server offers: the name the settings take and the name shown.
struct LmStudioModel
{
    QString id;
    QString displayName;

    bool operator==(const LmStudioModel &) const = default;
};

/// A model list that could not be fetched; its text names the request without user info.
class LocalServerApiException final : public std::runtime_error
{
public:
    LocalServerApiException(QUrl url, QString message);

    [[nodiscard]] const QUrl &url() const { return m_url; }

    [[nodiscard]] const QString &message() const { return m_message; }

    /// The message, " Request: " and the URL.
    [[nodiscard]] QString toString() const;

private:
    QUrl m_url;
    QString m_message;
};

/// A base URL or an answer of the wrong shape; the message is for the user.
class ModelDiscoveryFormatError final : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

/// How one kind of server lists its models.
struct ModelServerKind
{
    const char *label;
    /// The messages say "the <label>" ("Could not connect to the model server."); empty for a
    /// product's name.
    bool withArticle = false;
    /// The list lives at this fixed path instead of under the base URL's own path.
    const char *fixedPath;
    /// The header goes with an empty key too.
    bool alwaysAuthorize;
    const char *listField;
    const char *idField;
    /// Empty: entries have no display name of their own.
    const char *displayNameField;
    /// Only entries whose "type" is absent or this are kept (empty: every entry).
    const char *requiredType;
    /// Only ids matching this are kept (empty: every id).
    const char *idPattern;
    /// The text for a 401, else "<label> returned HTTP <status>.".
    const char *unauthorizedMessage;
};

/// Lists the models of one server kind with its own HTTP client (10 s to connect and to
/// answer). A key goes only over https or to this computer.
class ModelDiscoveryApi
{
public:
    explicit ModelDiscoveryApi(const ModelServerKind &kind);
    virtual ~ModelDiscoveryApi();

    /// The model-list URL; a ModelDiscoveryFormatError for a URL without scheme and host.
    [[nodiscard]] QUrl modelsUri(const QString &baseUrl) const;
    /// Sorted by display name in code-unit order. Throws LocalServerApiException for a failed
    /// request and ModelDiscoveryFormatError for a bad URL or answer.
    QCoro::Task<std::vector<LmStudioModel>> listModels(QString apiKey, QString baseUrl) const;

private:
    const ModelServerKind &m_kind;
    std::shared_ptr<http::HttpClient> m_client;
};

class OpenAiApi final : public ModelDiscoveryApi
{
public:
    OpenAiApi();
};

class LmStudioApi final : public ModelDiscoveryApi
{
public:
    LmStudioApi();
};

class OllamaApi final : public ModelDiscoveryApi
{
public:
    OllamaApi();
};

/// Any server of the OpenAI wire at an address the user typed: its "/models" list, unfiltered.
class OpenAiCompatibleApi final : public ModelDiscoveryApi
{
public:
    OpenAiCompatibleApi();
};

} // namespace tavrolo::agent
