#pragma once

#include "http/http_types.h"

#include <QString>

#include <optional>

namespace tavrolo::polar_integration {
class PolarRequestError;
}

namespace tavrolo::polar_integration::internal {

/// The text the user reads for a backend error code, with Polar's name in it.
[[nodiscard]] QString polarFriendlyText(const QString &errorCode);

/// The backend's error in a failed answer, as JSON text for the log.
[[nodiscard]] QString apiErrorDetail(const std::optional<http::HttpResponse> &response);

/// A fetch's refused request: the backend's error is logged as an error under `logText`, and
/// the text the user reads for it returned.
[[nodiscard]] QString loggedFetchFailureText(const PolarRequestError &failure,
                                             const QString &logText);

} // namespace tavrolo::polar_integration::internal
