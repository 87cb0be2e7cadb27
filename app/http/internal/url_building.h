#pragma once

#include "common/result.h"
#include "http/http_types.h"

namespace tavrolo::http::internal {

/// The full URL of a request: the base URL followed by the path, or an absolute http(s) URL;
/// with a base URL either must stay on its origin. The query values are percent-encoded.
[[nodiscard]] common::Result<QUrl, QString> buildRequestUrl(const QUrl &baseUrl,
                                                            const HttpRequest &request);

[[nodiscard]] bool sameOrigin(const QUrl &a, const QUrl &b);

} // namespace tavrolo::http::internal
