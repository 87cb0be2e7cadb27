#pragma once

#include "http/http_server_types.h"
#include "http_api/api_request.h"

#include <qcoro/qcorotask.h>

// The planning routes: list and create templates, schedule and list planned sessions, through
// the same repositories and save use cases as the planning screens.
namespace tavrolo::http_api {

/// At most this many dates per scheduling request: a year of days.
inline constexpr std::size_t maxScheduledDates = 366;
/// Structures nested deeper than this are refused before they are read.
inline constexpr int maxStepNesting = 16;

QCoro::Task<http::HttpServerResponse>
handleListTemplates(ApiContextPtr context, ApiRequest request, QString parameter);
QCoro::Task<http::HttpServerResponse>
handleCreateTemplate(ApiContextPtr context, ApiRequest request, QString parameter);
QCoro::Task<http::HttpServerResponse>
handleScheduleSession(ApiContextPtr context, ApiRequest request, QString parameter);
QCoro::Task<http::HttpServerResponse>
handleListSessions(ApiContextPtr context, ApiRequest request, QString parameter);

} // namespace tavrolo::http_api
