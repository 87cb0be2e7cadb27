/*
 * Builds the error bodies of the local API and the exception that carries them. The named
 * factories differ in status code and in whether they take details; all go through make, which
 * adds the reason phrase and the time. toJsonText then serialises what toJson assembles.
 */
#include "http_api/api_error.h"

#include "http/http_server_types.h"

namespace tavrolo::http_api {

namespace {

// The timestamp is taken here, so it tells when the error was made, not when it was sent.
ApiError make(int status, const QString &message, std::optional<QString> details)
{
    return ApiError{status,
                    QString::fromLatin1(http::reasonPhrase(status)),
                    message,
                    std::move(details),
                    common::DateTime::now().toLocal()};
}

} // namespace

ApiError ApiError::badRequest(const QString &message, std::optional<QString> details)
{
    return make(400, message, std::move(details));
}

ApiError ApiError::unauthorized(const QString &message)
{
    return make(401, message, std::nullopt);
}

ApiError ApiError::notFound(const QString &message, std::optional<QString> details)
{
    return make(404, message, std::move(details));
}

ApiError ApiError::internalServerError(const QString &message, std::optional<QString> details)
{
    return make(500, message, std::move(details));
}

ApiError ApiError::refusal(int statusCode, const QString &message)
{
    return make(statusCode, message, std::nullopt);
}

nlohmann::ordered_json ApiError::toJson() const
{
    // ordered_json keeps the order of insertion, so the assignments below fix the order of the
    // keys in the answer.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["statusCode"] = statusCode;
    json["error"] = error.toStdString();
    json["message"] = message.toStdString();
    if (details)
        json["details"] = details->toStdString();
    json["timestamp"] = timestamp.toLocal().toIso8601String().toStdString();
    return json;
}

QByteArray ApiError::toJsonText() const
{
    // By default dump throws on invalid UTF-8; with replace it writes a substitute character, so
    // an odd message cannot break the error answer itself.
    return QByteArray::fromStdString(
        toJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

QString ApiError::toString() const
{
    QString text = QStringLiteral("ApiError(%1): %2").arg(statusCode).arg(message);
    if (details)
        text += QStringLiteral(" - ") + *details;
    return text;
}

// The text is stored because what() returns a pointer into it; m_error is declared first and so is
// ready when m_what is built from it.
ApiException::ApiException(ApiError error)
    : m_error(std::move(error))
    , m_what(m_error.toString().toStdString())
{}

} // namespace tavrolo::http_api
