/*
 * Sends a request through the backend client and turns its failure result into a thrown
 * BackendRequestError, so awaiting code handles an answer alone.
 */
#include "features/activity/sync/internal/backend_request.h"

#include "http/http_client.h"

namespace tavrolo::activity_sync::internal {

// The base class is initialised before the member, so the message is read before the failure is
// moved.
BackendRequestError::BackendRequestError(http::HttpError failure)
    : std::runtime_error(failure.message.toStdString())
    , error(std::move(failure))
{}

QCoro::Task<http::HttpResponse> sendOrThrow(std::shared_ptr<http::HttpClient> client,
                                            http::HttpRequest request)
{
    auto sending = client->send(std::move(request));
    const http::HttpResult result = co_await std::move(sending);
    if (result.isFailure())
        throw BackendRequestError(*result.errorOrNull());
    co_return *result.dataOrNull();
}

} // namespace tavrolo::activity_sync::internal
