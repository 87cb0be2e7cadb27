#include "features/training/backend_error/api_error.h"

#include "http/http_types.h"
#include "logging/log_manager.h"

#include <array>

namespace tavrolo::backend_error {

namespace {

struct StatusText
{
    int status;
    const char *code;
    const char *message;
};

constexpr std::array<StatusText, 10> kStatusTexts = {{
    {400, "badRequest", "Bad request to API"},
    {401, "integrationUnauthorized", "Unauthorized - token may be expired"},
    {403, "integrationForbidden", "Forbidden - insufficient permissions"},
    {404, "resourceNotFound", "Resource not found"},
    {409, "versionConflict", "Conflict - the resource was modified by another client"},
    {429, "rateLimitExceeded", "Rate limit exceeded - please try again later"},
    {500, "providerApiError", "Server error - please try again later"},
    {502, "providerApiError", "Service temporarily unavailable"},
    {503, "providerApiError", "Service temporarily unavailable"},
    {504, "providerApiError", "Service temporarily unavailable"},
}};

QString textOr(const nlohmann::ordered_json &object, const char *key, const char *fallback)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string())
        return QString::fromUtf8(fallback);
    return QString::fromStdString(found->get<std::string>());
}

nlohmann::ordered_json bodyOf(const http::HttpResponse &response)
{
    if (response.data.is_object())
        return response.data;
    if (response.rawBody.isEmpty())
        return nullptr;
    auto parsed = nlohmann::ordered_json::parse(
        response.rawBody.constBegin(), response.rawBody.constEnd(), nullptr, false);
    if (parsed.is_discarded()) {
        logging::getLogger().warning(QStringLiteral("Failed to parse API error response"));
        return nullptr;
    }
    return parsed;
}

} // namespace

nlohmann::ordered_json ApiError::toJson() const
{
    return {{"errorCode", errorCode.toStdString()},
            {"message", message.toStdString()},
            {"details", details.value_or(nullptr)},
            {"httpStatus", httpStatus ? nlohmann::ordered_json(*httpStatus) : nullptr}};
}

QString ApiError::toString() const
{
    return QStringLiteral("{errorCode: %1, message: %2, details: %3, httpStatus: %4}")
        .arg(errorCode,
             message,
             details ? QString::fromStdString(details->dump()) : QStringLiteral("null"),
             httpStatus ? QString::number(*httpStatus) : QStringLiteral("null"));
}

ApiError parseApiError(const std::optional<http::HttpResponse> &response)
{
    if (!response)
        return {QStringLiteral("proxyError"), QStringLiteral("No response from server"), {}, {}};
    const auto body = bodyOf(*response);
    if (body.is_object()) {
        const auto details = body.find("details");
        return {textOr(body, "errorCode", "proxyError"),
                textOr(body, "message", "An unknown error occurred"),
                details != body.end() && details->is_object()
                    ? std::optional<nlohmann::ordered_json>(*details)
                    : std::nullopt,
                response->statusCode};
    }
    for (const auto &each : kStatusTexts) {
        if (each.status == response->statusCode) {
            return {QString::fromUtf8(each.code),
                    QString::fromUtf8(each.message),
                    {},
                    response->statusCode};
        }
    }
    return {QStringLiteral("proxyError"),
            QStringLiteral("An error occurred"),
            {},
            response->statusCode};
}

} // namespace tavrolo::backend_error
