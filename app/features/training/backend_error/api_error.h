#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace tavrolo::http {
struct HttpResponse;
}

namespace tavrolo::backend_error {

/// The backend's description of a failed request.
struct ApiError
{
    QString errorCode;
    QString message;
    std::optional<nlohmann::ordered_json> details;
    std::optional<int> httpStatus;

    /// {"errorCode", "message", "details", "httpStatus"}.
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    /// "{errorCode: …, message: …, details: …, httpStatus: …}".
    [[nodiscard]] QString toString() const;
};

/// The error a failed backend response describes: its JSON object's fields, else a code and
/// message by status; "proxyError" / "No response from server" without a response. Never
/// throws.
[[nodiscard]] ApiError parseApiError(const std::optional<http::HttpResponse> &response);

} // namespace tavrolo::backend_error
