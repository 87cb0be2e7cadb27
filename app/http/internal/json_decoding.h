#pragma once

#include <QByteArray>

#include <nlohmann/json.hpp>

namespace tavrolo::http::internal {

[[nodiscard]] bool isJsonContentType(const QByteArray &contentType);

/// The body as JSON when it parses, else as its text; null when empty.
[[nodiscard]] nlohmann::ordered_json decodeBody(const QByteArray &body, bool asJson);

} // namespace tavrolo::http::internal
