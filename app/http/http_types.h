#pragma once

#include "common/result.h"
#include "http/http_error_kind.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace tavrolo::http {

class HttpCancelToken;

/// Header names compare case-insensitively; the order of first appearance is kept.
class HttpHeaders final
{
public:
    using Entry = std::pair<QByteArray, QByteArray>;

    HttpHeaders() = default;
    HttpHeaders(std::initializer_list<Entry> entries);

    /// Replaces every earlier value of the name.
    void set(const QByteArray &name, const QByteArray &value);
    /// Adds a value, keeping earlier ones (response headers that repeat).
    void add(const QByteArray &name, const QByteArray &value);
    void remove(const QByteArray &name);

    [[nodiscard]] std::optional<QByteArray> value(const QByteArray &name) const;
    /// Every value of the name joined with ", ".
    [[nodiscard]] std::optional<QByteArray> joined(const QByteArray &name) const;

    [[nodiscard]] bool contains(const QByteArray &name) const { return value(name).has_value(); }

    [[nodiscard]] const std::vector<Entry> &entries() const { return m_entries; }

    /// One entry per name, repeated values joined with ", ", in order of first appearance.
    [[nodiscard]] std::vector<Entry> merged() const;

private:
    std::vector<Entry> m_entries;
};

/// A request body: nothing, a JSON value (maps and lists are sent as JSON) or raw bytes.
struct RawBody
{
    QByteArray bytes;
    QByteArray contentType;
};

using HttpBody = std::variant<std::monostate, nlohmann::ordered_json, RawBody>;

/// Extra values that travel with a request through the interceptors.
namespace extra {
inline constexpr char skipAuth[] = "skip_auth";
inline constexpr char authRetry[] = "auth_retry";
inline constexpr char startTime[] = "startTime";
inline constexpr char requestLogId[] = "requestLogId";
} // namespace extra

struct HttpRequest
{
    QByteArray method = "GET";
    /// A path relative to the client's base URL ("/api/users/me"), or an absolute URL.
    QString path;
    /// Query values, percent-encoded when the URL is built.
    std::vector<std::pair<QString, QString>> query;
    HttpHeaders headers;
    HttpBody body;
    QVariantMap extra;
    /// The full URL; filled in by the client before the interceptors run.
    QUrl url;
    /// Called with the bytes received and the total (-1 when unknown) while the body arrives.
    std::function<void(qint64 received, qint64 total)> onReceiveProgress;
    /// Set: cancelling it aborts the request, which then fails as Cancelled.
    std::shared_ptr<HttpCancelToken> cancelToken;

    [[nodiscard]] bool extraFlag(const char *key) const
    {
        return extra.value(QLatin1String(key)).toBool();
    }
};

struct HttpResponse
{
    int statusCode = 0;
    /// The status line's reason phrase ("No Content"); empty when the server sent none.
    QString reasonPhrase;
    HttpHeaders headers;
    QByteArray rawBody;
    /// The decoded body: JSON for a JSON content type, otherwise the text (null when empty).
    nlohmann::ordered_json data;
    /// The request as it was sent.
    HttpRequest request;
};

struct HttpError
{
    HttpErrorKind kind = HttpErrorKind::Other;
    QString message;
    HttpRequest request;
    std::optional<HttpResponse> response;

    [[nodiscard]] std::optional<int> statusCode() const
    {
        return response ? std::optional<int>(response->statusCode) : std::nullopt;
    }
};

using HttpResult = common::Result<HttpResponse, HttpError>;

/// A body read as JSON within the limits the client reads every JSON body with (the client
/// bounds its size, the decoding its depth), whatever its content type said: for a service that
/// labels its JSON otherwise, or an error body. Null when it is empty, is no JSON or goes beyond
/// the limits.
[[nodiscard]] nlohmann::ordered_json bodyAsJson(const QByteArray &body);

} // namespace tavrolo::http
