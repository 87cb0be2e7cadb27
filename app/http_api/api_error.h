#pragma once

#include "common/date_time.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <exception>
#include <optional>
#include <string>

namespace tavrolo::http_api {

/// The one JSON shape of every failure the local API answers with.
struct ApiError
{
    int statusCode = 500;
    QString error;
    QString message;
    std::optional<QString> details;
    common::DateTime timestamp;

    static ApiError badRequest(const QString &message, std::optional<QString> details = {});
    static ApiError unauthorized(const QString &message);
    static ApiError notFound(const QString &message, std::optional<QString> details = {});
    static ApiError internalServerError(const QString &message,
                                        std::optional<QString> details = {});
    /// The server's own refusals (403, 411, 413, 414, 431, 503), with the status's phrase.
    static ApiError refusal(int statusCode, const QString &message);

    /// "statusCode", "error", "message", "details" (only with details), "timestamp".
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    [[nodiscard]] QByteArray toJsonText() const;
    /// "ApiError(404): message - details".
    [[nodiscard]] QString toString() const;
};

/// Carries an ApiError out of a handler or layer to the error layer, which answers with it.
class ApiException final : public std::exception
{
public:
    explicit ApiException(ApiError error);

    [[nodiscard]] const ApiError &error() const { return m_error; }

    [[nodiscard]] const char *what() const noexcept override { return m_what.c_str(); }

private:
    ApiError m_error;
    std::string m_what;
};

} // namespace tavrolo::http_api
