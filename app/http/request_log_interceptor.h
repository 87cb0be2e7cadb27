#pragma once

#include "http/http_interceptor.h"
#include "runtime/runtime_fwd.h"

#include <functional>
#include <memory>

namespace tavrolo::http {

class RequestLogProvider;

/// Writes a record per request into the request log and completes it with the answer or the
/// error. Never changes the outcome of a call.
class RequestLogInterceptor final : public HttpInterceptor
{
public:
    using UuidGenerator = std::function<QString()>;

    /// Null generator: random version-4 UUIDs; null clock: the shared clock.
    explicit RequestLogInterceptor(std::shared_ptr<RequestLogProvider> log,
                                   UuidGenerator uuid = {},
                                   std::shared_ptr<runtime::Clock> clock = {});

    QCoro::Task<void> onRequest(HttpRequest &request) override;
    QCoro::Task<void> onResponse(HttpResponse &response) override;
    QCoro::Task<HttpResult> onError(HttpError error) override;

private:
    void complete(const HttpRequest &request,
                  const HttpResponse *response,
                  std::optional<QString> errorMessage);

    std::shared_ptr<RequestLogProvider> m_log;
    UuidGenerator m_uuid;
    std::shared_ptr<runtime::Clock> m_clock;
};

} // namespace tavrolo::http
