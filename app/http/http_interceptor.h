#pragma once

#include "http/http_types.h"

#include <qcoro/qcorotask.h>

namespace tavrolo::http {

/// One step of a client's chain. Requests, responses and errors pass the interceptors in the
/// order they were added; each hook passes its value on unless it says otherwise.
class HttpInterceptor
{
public:
    virtual ~HttpInterceptor() = default;

    /// May change the request before it is sent.
    virtual QCoro::Task<void> onRequest(HttpRequest &request);
    /// May look at a response that the client accepted.
    virtual QCoro::Task<void> onResponse(HttpResponse &response);
    /// Returns the error to pass it on, or a response (for example of a retry) to end the call
    /// with it; later interceptors then do not see the error.
    virtual QCoro::Task<HttpResult> onError(HttpError error);
};

} // namespace tavrolo::http
