#pragma once

#include "http/http_server_types.h"
#include "http_api/api_request.h"

#include <qcoro/qcorotask.h>

// The small read-only routes: metric variables of an integration, sport types, health, index.
namespace tavrolo::http_api {

QCoro::Task<http::HttpServerResponse>
handleMetrics(ApiContextPtr context, ApiRequest request, QString integration);
QCoro::Task<http::HttpServerResponse>
handleSportTypes(ApiContextPtr context, ApiRequest request, QString parameter);
QCoro::Task<http::HttpServerResponse>
handleHealth(ApiContextPtr context, ApiRequest request, QString parameter);
QCoro::Task<http::HttpServerResponse>
handleIndex(ApiContextPtr context, ApiRequest request, QString parameter);

/// The fixed 404 text, which unlike every other failure is not an ApiError.
[[nodiscard]] http::HttpServerResponse endpointNotFound();

} // namespace tavrolo::http_api
