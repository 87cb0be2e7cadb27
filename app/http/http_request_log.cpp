/*
 * Builds an updated log record from an existing one, leaving the original untouched.
 */
#include "http/http_request_log.h"

namespace tavrolo::http {

// No argument can clear a field, since nullopt means keep. A record with statusCode 200, given
// only durationMs 35, yields both.
HttpRequestLog HttpRequestLog::copyWith(std::optional<qint64> durationMs,
                                        std::optional<LoggedHeaders> responseHeaders,
                                        std::optional<int> statusCode,
                                        std::optional<QString> errorMessage) const
{
    HttpRequestLog copy = *this;
    if (durationMs)
        copy.durationMs = durationMs;
    if (responseHeaders)
        copy.responseHeaders = std::move(responseHeaders);
    if (statusCode)
        copy.statusCode = statusCode;
    if (errorMessage)
        copy.errorMessage = std::move(errorMessage);
    return copy;
}

} // namespace tavrolo::http
