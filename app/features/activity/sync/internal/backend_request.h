#pragma once

#include "http/http_types.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <stdexcept>

namespace tavrolo::http {
class HttpClient;
}

namespace tavrolo::activity_sync::internal {

/// A request the backend client failed: no answer, or a status it does not accept.
class BackendRequestError final : public std::runtime_error
{
public:
    explicit BackendRequestError(http::HttpError failure);

    http::HttpError error;
};

/// Sends the request and completes with the answer; throws BackendRequestError on a failure.
/// The client is held by the caller's frame for the whole call.
QCoro::Task<http::HttpResponse> sendOrThrow(std::shared_ptr<http::HttpClient> client,
                                            http::HttpRequest request);

} // namespace tavrolo::activity_sync::internal
