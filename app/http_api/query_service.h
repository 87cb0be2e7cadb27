#pragma once

#include "http/http_server_types.h"
#include "http_api/api_request.h"
#include "http_api/query_envelopes.h"

#include <QUrlQuery>
#include <qcoro/qcorotask.h>

namespace tavrolo::http_api {

/// The query string as a QueryRequest; refusals throw ApiException (400).
[[nodiscard]] QueryRequest parseQueryParameters(const QUrlQuery &parameters);

/// Why the request cannot run (throws ApiException, 400), checked in the documented order.
void validateQueryRequest(const QueryRequest &request);

/// Validates, runs the metric query and answers the JSON text of the QueryResponse; the rows
/// are written out on the registered worker pool.
QCoro::Task<QByteArray> executeQuery(ApiContextPtr context, QueryRequest request);

QCoro::Task<http::HttpServerResponse>
handleQuery(ApiContextPtr context, ApiRequest request, QString parameter);

} // namespace tavrolo::http_api
