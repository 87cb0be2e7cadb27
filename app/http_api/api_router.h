#pragma once

#include "http/http_server_types.h"
#include "http_api/api_request.h"

#include <qcoro/qcorotask.h>

namespace tavrolo::http_api {

/// Picks the route of the request's method and exact path ("<integration>" matching one
/// segment; HEAD served as GET) and runs it; anything else gets the "Endpoint not found" text.
QCoro::Task<http::HttpServerResponse> routeApiRequest(ApiContextPtr context, ApiRequest request);

} // namespace tavrolo::http_api
