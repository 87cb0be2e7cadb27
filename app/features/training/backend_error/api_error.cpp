/*
 * Turns a failed backend response into an ApiError and an error code into a sentence for the user.
 * parseApiError() prefers the JSON body, read by bodyOf() and checked by ApiError::fromJson(), and
 * adds the HTTP status to it. When the body is no object or has a field of the wrong kind, the
 * status table decides, and a status without a row ends as "proxyError". The codes are plain
 * strings that tie the table, the proxy mapping and the user sentences together, so a renamed code
 * has to change in each of them.
 */
#include "features/training/backend_error/api_error.h"

#include "common/json_member.h"
#include "http/http_types.h"
#include "logging/log_manager.h"

#include <array>

namespace tavrolo::backend_error {

namespace {

// One row of the fallback table: the HTTP status and the code and message that stand in for an
// unreadable body.
struct StatusText
{
    int status;
    const char *code;
    const char *message;
};

// The array size has to match the rows. Too many rows do not compile, while a missing one leaves a
// zeroed entry that status 0 would match.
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

/// The text under the key, the fallback when absent or null; none when it is another kind.
std::optional<QString>
textOr(const nlohmann::ordered_json &object, const char *key, const char *fallback)
{
    const auto *found = common::presentJsonMember(object, key);
    if (!found)
        return QString::fromUtf8(fallback);
    // The empty optional is kept apart from the fallback: a missing key is tolerated, but a number
    // under "errorCode" makes fromJson() reject the whole object.
    if (!found->is_string())
        return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}

/// The body as JSON: the decoded data, else the raw bytes parsed; null when they are no JSON
/// (an HTML error page).
nlohmann::ordered_json bodyOf(const http::HttpResponse &response)
{
    // Decoded data that is not an object, such as a string or an array, is passed over in favour
    // of the raw bytes.
    if (response.data.is_object())
        return response.data;
    if (response.rawBody.isEmpty())
        return nullptr;
    return http::bodyAsJson(response.rawBody);
}

} // namespace

std::optional<ApiError> ApiError::fromJson(const nlohmann::ordered_json &map)
{
    // This test comes first because the lookups below expect an object.
    if (!map.is_object())
        return std::nullopt;
    const auto code = textOr(map, "errorCode", "proxyError");
    const auto message = textOr(map, "message", "An unknown error occurred");
    if (!code || !message)
        return std::nullopt;
    std::optional<nlohmann::ordered_json> details;
    // Absent or null details leave the field empty, while a string or an array there rejects the
    // whole error.
    if (const auto *found = common::presentJsonMember(map, "details")) {
        if (!found->is_object())
            return std::nullopt;
        details = *found;
    }
    // The status stays empty here; parseApiError() adds it with copyWith().
    return ApiError{*code, *message, std::move(details), std::nullopt};
}

nlohmann::ordered_json ApiError::toJson() const
{
    return {{"errorCode", errorCode.toStdString()},
            {"message", message.toStdString()},
            {"details", details.value_or(nullptr)},
            {"httpStatus", httpStatus ? nlohmann::ordered_json(*httpStatus) : nullptr}};
}

QString ApiError::toString() const
{
    // The two-argument arg() fills both places in one pass, so a "%2" inside the error code is not
    // replaced by the message.
    return QStringLiteral("ApiError(%1): %2").arg(errorCode, message);
}

ApiError ApiError::copyWith(std::optional<int> newHttpStatus) const
{
    ApiError copy = *this;
    // A status that is already set can be replaced this way but not cleared.
    if (newHttpStatus)
        copy.httpStatus = newHttpStatus;
    return copy;
}

ApiError parseApiError(const std::optional<http::HttpResponse> &response)
{
    if (!response)
        return {QStringLiteral("proxyError"), QStringLiteral("No response from server"), {}, {}};
    const auto body = bodyOf(*response);
    // An empty object still parses, through the fallbacks of fromJson(): {} with status 404 gives
    // "proxyError", not "resourceNotFound". The table is reached only when no object could be
    // read.
    if (body.is_object()) {
        if (const auto parsed = ApiError::fromJson(body))
            return parsed->copyWith(response->statusCode);
        // A body with a value of the wrong kind says nothing reliable: the status decides.
        logging::getLogger().warning(QStringLiteral("Failed to parse API error response"),
                                     QString::fromStdString(body.dump()));
    }
    for (const auto &each : kStatusTexts) {
        if (each.status == response->statusCode) {
            return {QString::fromUtf8(each.code),
                    QString::fromUtf8(each.message),
                    {},
                    response->statusCode};
        }
    }
    // A status without a row, such as 418, is still kept in the result beside the general code.
    return {QStringLiteral("proxyError"),
            QStringLiteral("An error occurred"),
            {},
            response->statusCode};
}

// Narrower than the table used by parseApiError(): 409, 500, 502, 503 and 504 have a row there but
// give "proxyError" here. For 503 the table says "providerApiError".
QString proxyErrorCodeForStatus(int status)
{
    switch (status) {
    case 400:
        return QStringLiteral("badRequest");
    case 401:
        return QStringLiteral("integrationUnauthorized");
    case 403:
        return QStringLiteral("integrationForbidden");
    case 404:
        return QStringLiteral("resourceNotFound");
    case 429:
        return QStringLiteral("rateLimitExceeded");
    default:
        return QStringLiteral("proxyError");
    }
}

QString getUserFriendlyMessage(const QString &errorCode, const QString &integrationName)
{
    // Compares the whole code and respects case, so "badrequest" would not match "badRequest".
    const auto is = [&](const char *code) { return errorCode == QLatin1String(code); };
    if (is("integrationNotActive"))
        return QStringLiteral("Please connect your %1 account first").arg(integrationName);
    if (is("integrationTokenExpired") || is("integrationUnauthorized"))
        return QStringLiteral("Your %1 connection has expired. Please reconnect.")
            .arg(integrationName);
    if (is("integrationForbidden"))
        return QStringLiteral("You need to grant additional permissions for %1")
            .arg(integrationName);
    if (is("rateLimitExceeded"))
        return QStringLiteral("Too many requests to %1. Please try again in a few moments.")
            .arg(integrationName);
    if (is("providerApiError"))
        return QStringLiteral("The %1 service is temporarily unavailable. Please try again.")
            .arg(integrationName);
    if (is("invalidProxyPath") || is("badRequest"))
        return QStringLiteral("Invalid request to %1 API").arg(integrationName);
    if (is("resourceNotFound"))
        return QStringLiteral("Resource not found in %1").arg(integrationName);
    // The only sentence that leaves out the integration's name.
    if (is("proxyError"))
        return QStringLiteral("An unexpected error occurred. Please try again later.");
    // Reached by codes without a sentence of their own, including "versionConflict" from the
    // status table.
    return QStringLiteral("An error occurred with %1").arg(integrationName);
}

} // namespace tavrolo::backend_error
