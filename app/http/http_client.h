#pragma once

#include "http/http_body_stream.h"
#include "http/http_interceptor.h"
#include "http/http_types.h"
#include "runtime/runtime_fwd.h"

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class QNetworkAccessManager;

namespace tavrolo::http {

class HttpCancelToken;

struct HttpClientOptions
{
    /// Relative request paths are appended to it; with a base URL every request must stay on
    /// its origin. Without one only absolute URLs can be requested.
    QUrl baseUrl;
    std::chrono::milliseconds connectTimeout{std::chrono::seconds(20)};
    std::chrono::milliseconds sendTimeout{std::chrono::seconds(120)};
    /// The longest silence while waiting for or reading a response.
    std::chrono::milliseconds receiveTimeout{std::chrono::seconds(120)};
    /// Which statuses are answers; the others become errors. Unset: only 2xx.
    std::function<bool(int status)> validateStatus;
    /// Null: the shared clock.
    std::shared_ptr<runtime::Clock> clock;
    /// JSON bodies at least this large are decoded on a background thread.
    qsizetype backgroundDecodeThreshold = 256 * 1024;
    /// A response body beyond this ends the call with an error.
    qint64 maxResponseBytes = 256LL * 1024 * 1024;
    /// Sent with every request unless the request sets the header itself.
    HttpHeaders defaultHeaders{};
};

/// An HTTP client over QNetworkAccessManager with a base URL, timeouts, a status rule and a
/// chain of interceptors. Lives on the GUI thread and must outlive the calls it runs.
class HttpClient final
{
public:
    explicit HttpClient(HttpClientOptions options);
    ~HttpClient();
    HttpClient(const HttpClient &) = delete;
    HttpClient &operator=(const HttpClient &) = delete;

    void addInterceptor(std::shared_ptr<HttpInterceptor> interceptor);

    [[nodiscard]] const HttpClientOptions &options() const { return m_options; }

    /// Whether the URL has the base URL's scheme, host and port.
    [[nodiscard]] bool isBaseOrigin(const QUrl &url) const;

    /// Aborts the requests in flight, which end as Cancelled; every later request fails so at
    /// once.
    void dispose();

    [[nodiscard]] bool isDisposed() const { return m_disposed; }

    /// Runs the request through the interceptors and the network. Never throws.
    QCoro::Task<HttpResult> send(HttpRequest request);

    /// As send, but an accepted answer returns once its head is in, and its body streams in
    /// piece by piece. An answer whose status is refused is read whole and fails as in send.
    /// Never throws.
    QCoro::Task<HttpStreamedResult> sendStreamed(HttpRequest request);

    QCoro::Task<HttpResult> get(QString path, QVariantMap extra = {});
    QCoro::Task<HttpResult> post(QString path, HttpBody body = {}, QVariantMap extra = {});
    QCoro::Task<HttpResult> put(QString path, HttpBody body = {}, QVariantMap extra = {});
    QCoro::Task<HttpResult> del(QString path, QVariantMap extra = {});

private:
    /// Default headers, the URL, the closed client and the request interceptors; the failure
    /// that stops the request, if any.
    QCoro::Task<std::optional<HttpError>> prepare(HttpRequest &request);
    [[nodiscard]] std::shared_ptr<internal::PendingReply> start(const HttpRequest &request);
    QCoro::Task<HttpResult> perform(HttpRequest request);
    /// Runs the response interceptors, or ends in the error of a refused status.
    QCoro::Task<std::optional<HttpError>> accept(HttpResponse &response);
    QCoro::Task<HttpResult> passError(HttpError error);
    QCoro::Task<nlohmann::ordered_json> decodeBody(QByteArray body, QByteArray contentType);
    [[nodiscard]] bool isValidStatus(int status) const;

    HttpClientOptions m_options;
    std::unique_ptr<QNetworkAccessManager> m_manager;
    std::vector<std::shared_ptr<HttpInterceptor>> m_interceptors;
    /// Cancelled by dispose; every reply follows it.
    std::shared_ptr<HttpCancelToken> m_disposal;
    bool m_disposed = false;
};

} // namespace tavrolo::http
