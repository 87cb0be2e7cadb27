#include "features/agent/llm/llm_http_exception.h"

#include "common/capped_json_parse.h"
#include "common/json_member.h"

#include <QStringDecoder>

#include <array>

namespace tavrolo::agent_llm {

using nlohmann::ordered_json;

namespace {

constexpr std::array kindNames{
    "sessionExpired", "forbidden", "consentRequired", "network", "other"};

/// The value under key as trimmed text; none when missing, null or blank.
std::optional<QString> trimmedTextAt(const ordered_json &object, const char *key)
{
    const auto *it = common::presentJsonMember(object, key);
    if (!it)
        return std::nullopt;
    const QString text =
        QString::fromStdString(it->is_string() ? it->get<std::string>() : it->dump()).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

std::optional<QString>
firstTextAt(const ordered_json &object, const char *first, const char *second)
{
    if (auto text = trimmedTextAt(object, first))
        return text;
    return trimmedTextAt(object, second);
}

LLMErrorBody decodeText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::monostate{};
    const std::string utf8 = trimmed.toStdString();
    auto parsed = common::parseCappedJson(utf8);
    if (parsed.isSuccess() && parsed.dataOrNull()->is_object())
        return *parsed.dataOrNull();
    return trimmed;
}

std::string detailText(const std::optional<QString> &text)
{
    return text->toStdString();
}

} // namespace

QString kindName(LLMHttpErrorKind kind)
{
    return QString::fromLatin1(kindNames.at(static_cast<std::size_t>(kind)));
}

QString toString(LLMHttpErrorKind kind)
{
    return QStringLiteral("LLMHttpErrorKind.") + kindName(kind);
}

LLMErrorBody decodeErrorBody(const QByteArray &data)
{
    if (data.isEmpty())
        return std::monostate{};
    QStringDecoder decoder(QStringDecoder::Utf8);
    return decodeText(decoder.decode(data));
}

LLMErrorBody decodeErrorBody(const ordered_json &data)
{
    if (data.is_object())
        return data;
    if (data.is_string())
        return decodeText(QString::fromStdString(data.get<std::string>()));
    return std::monostate{};
}

LLMErrorDetails extractFromBody(const LLMErrorBody &body)
{
    if (const auto *text = std::get_if<QString>(&body))
        return {std::nullopt, text->isEmpty() ? std::nullopt : std::optional<QString>(*text)};
    const auto *object = std::get_if<ordered_json>(&body);
    if (!object || !object->is_object())
        return {};
    LLMErrorDetails details{firstTextAt(*object, "errorCode", "code"),
                            firstTextAt(*object, "message", "detail")};
    const auto nested = object->find("error");
    if (nested != object->end() && nested->is_object()) {
        if (!details.errorCode)
            details.errorCode = firstTextAt(*nested, "errorCode", "code");
        if (!details.detail)
            details.detail = firstTextAt(*nested, "message", "detail");
    } else if (!details.detail) {
        details.detail = trimmedTextAt(*object, "error");
    }
    return details;
}

LLMHttpException::LLMHttpException(std::optional<int> statusCode,
                                   LLMErrorDetails details,
                                   LLMErrorBody body,
                                   LLMHttpErrorKind kind,
                                   bool timedOut)
    : std::runtime_error(textForm(statusCode, details, kind).toStdString())
    , m_statusCode(statusCode)
    , m_details(std::move(details))
    , m_body(std::move(body))
    , m_kind(kind)
    , m_timedOut(timedOut)
{}

LLMHttpException LLMHttpException::fromHttpFailure(const http::HttpError &failure)
{
    const std::optional<int> status = failure.statusCode();
    LLMErrorBody body;
    if (failure.response) {
        // The raw bytes say what the server wrote; the decoded value stands in when they are
        // gone (an interceptor's own response).
        body = failure.response->rawBody.isEmpty() ? decodeErrorBody(failure.response->data)
                                                   : decodeErrorBody(failure.response->rawBody);
    }
    LLMErrorDetails details = extractFromBody(body);
    LLMHttpErrorKind kind = LLMHttpErrorKind::other;
    if (failure.kind == http::HttpErrorKind::Cancelled)
        kind = LLMHttpErrorKind::other;
    else if (!status)
        kind = LLMHttpErrorKind::network;
    else if (*status == 401)
        kind = LLMHttpErrorKind::sessionExpired;
    else if (*status == 403)
        kind = LLMHttpErrorKind::forbidden;
    else if (*status == 428)
        kind = LLMHttpErrorKind::consentRequired;
    const bool timedOut = failure.kind == http::HttpErrorKind::ConnectionTimeout
                          || failure.kind == http::HttpErrorKind::SendTimeout
                          || failure.kind == http::HttpErrorKind::ReceiveTimeout;
    return LLMHttpException(status, std::move(details), std::move(body), kind, timedOut);
}

std::optional<LLMHttpErrorKind> LLMHttpException::kindFromEventData(const ordered_json *data)
{
    if (!data || !data->is_object())
        return std::nullopt;
    const auto type = data->find("type");
    if (type == data->end() || !type->is_string() || type->get<std::string>() != "llm_http_error")
        return std::nullopt;
    const auto kind = data->find("kind");
    if (kind != data->end() && kind->is_string()) {
        for (std::size_t i = 0; i < kindNames.size(); ++i) {
            if (kind->get<std::string>() == kindNames[i])
                return static_cast<LLMHttpErrorKind>(i);
        }
    }
    return LLMHttpErrorKind::other;
}

QString LLMHttpException::eventMessage() const
{
    switch (m_kind) {
    case LLMHttpErrorKind::sessionExpired:
        return QStringLiteral("Your session has expired. Sign in again to continue.");
    case LLMHttpErrorKind::forbidden:
        return QStringLiteral("Your account is not allowed to use this feature right now.");
    case LLMHttpErrorKind::consentRequired:
        return QStringLiteral(
            "Cloud AI permission needs to be renewed. Send your message again to review it.");
    case LLMHttpErrorKind::network:
        return QStringLiteral(
            "Could not reach the AI service. Check your connection and try again.");
    case LLMHttpErrorKind::other:
        break;
    }
    if (m_details.detail && !m_details.detail->isEmpty()) {
        QString message = QStringLiteral("Model provider request failed");
        if (m_statusCode)
            message += QStringLiteral(" (HTTP %1)").arg(*m_statusCode);
        return message + QStringLiteral(": ") + *m_details.detail;
    }
    return QStringLiteral("The AI service returned an error. Please try again.");
}

ordered_json LLMHttpException::eventData() const
{
    ordered_json data{{"type", "llm_http_error"}, {"kind", kindName(m_kind).toStdString()}};
    if (m_statusCode)
        data["statusCode"] = *m_statusCode;
    if (m_details.errorCode)
        data["errorCode"] = detailText(m_details.errorCode);
    if (m_details.detail)
        data["detail"] = detailText(m_details.detail);
    return data;
}

QString LLMHttpException::toString() const
{
    return QString::fromUtf8(what());
}

QString LLMHttpException::textForm(std::optional<int> statusCode,
                                   const LLMErrorDetails &details,
                                   LLMHttpErrorKind kind)
{
    QString text = QStringLiteral("LLMHttpException(status: ")
                   + (statusCode ? QString::number(*statusCode) : QStringLiteral("null"))
                   + QStringLiteral(", kind: ") + kindName(kind);
    if (details.errorCode)
        text += QStringLiteral(", code: ") + *details.errorCode;
    if (details.detail)
        text += QStringLiteral(", detail: ") + *details.detail;
    return text + QStringLiteral(")");
}

} // namespace tavrolo::agent_llm
