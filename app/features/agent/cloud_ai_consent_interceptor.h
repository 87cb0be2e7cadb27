#pragma once

#include "http/http_interceptor.h"

namespace tavrolo::agent {

/// The cloud AI requests' consent step: each request carries the accepted disclosure version
/// when it is the current one, and a 428 answer clears the stored consent and ends the call with
/// the renewal message, so the disclosure is shown again at the next attempt.
class CloudAiConsentInterceptor final : public http::HttpInterceptor
{
public:
    QCoro::Task<void> onRequest(http::HttpRequest &request) override;
    QCoro::Task<http::HttpResult> onError(http::HttpError error) override;
};

} // namespace tavrolo::agent
