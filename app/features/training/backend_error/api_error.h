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

    /// Reads "errorCode" ("proxyError" when absent), "message" ("An unknown error occurred"
    /// when absent) and "details" (an object); the status is not in the body. None when a value
    /// has the wrong kind or the body is no object.
    [[nodiscard]] static std::optional<ApiError> fromJson(const nlohmann::ordered_json &map);

    /// {"errorCode", "message", "details", "httpStatus"}, absent values as null.
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    /// "ApiError(<errorCode>): <message>".
    [[nodiscard]] QString toString() const;
    /// A copy with a new status; none keeps the old one.
    [[nodiscard]] ApiError copyWith(std::optional<int> newHttpStatus) const;

    bool operator==(const ApiError &) const = default;
};

/// The error a failed backend response describes: its JSON object's fields, else a code and
/// message by status; "proxyError" / "No response from server" without a response. Never
/// throws.
[[nodiscard]] ApiError parseApiError(const std::optional<http::HttpResponse> &response);

/// The code of a provider proxy's failed status when its answer names none: 400, 401, 403, 404
/// and 429 have their own, any other is "proxyError".
[[nodiscard]] QString proxyErrorCodeForStatus(int status);

/// The sentence the user reads for an error code, naming the integration ("Polar").
[[nodiscard]] QString getUserFriendlyMessage(const QString &errorCode,
                                             const QString &integrationName);

} // namespace tavrolo::backend_error
