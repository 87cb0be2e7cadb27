#pragma once

#include <QByteArray>

#include <nlohmann/json.hpp>

#include <optional>

namespace tavrolo::http::internal {

[[nodiscard]] bool isJsonContentType(const QByteArray &contentType);

/// Deeper bodies are read as text: no answer of the services nests near it.
inline constexpr int maxBodyJsonDepth = 256;

/// The body as JSON when it parses within maxBodyJsonDepth; none otherwise.
[[nodiscard]] std::optional<nlohmann::ordered_json> parseBodyJson(const QByteArray &body);

/// The body as JSON when it parses within maxBodyJsonDepth, else as its text; null when empty.
[[nodiscard]] nlohmann::ordered_json decodeBody(const QByteArray &body, bool asJson);

} // namespace tavrolo::http::internal
