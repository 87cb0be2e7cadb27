#pragma once

#include "http/http_server_types.h"
#include "http_api/api_request.h"

#include <qcoro/qcorotask.h>

namespace tavrolo::http_api {

/// One request through every layer of the local API, outside in: logging, the loopback checks
/// (a loopback Host of the port, no Origin but the API's own; with or without authentication),
/// errors, preflight, cross-origin and security headers, Basic authentication (when the context
/// has one; wrong credentials slow the answers that follow), JSON bodies, the router.
QCoro::Task<http::HttpServerResponse> handleApiRequest(ApiContextPtr context,
                                                       http::HttpServerRequest request);

/// The server's own refusals in the ApiError shape.
[[nodiscard]] http::HttpServerResponse refusalResponse(int status, const QString &message);

/// A user name as it may be logged: control characters dropped, at most 64 characters.
[[nodiscard]] QString loggableUserName(const QString &user);

} // namespace tavrolo::http_api
