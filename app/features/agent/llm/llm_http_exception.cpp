/*
 * Sorts a failed model request or a broken-off answer into one kind, and carries what the server
 * said with it as an exception. The factories build the exception: a body is decoded to JSON or
 * text, a code and a detail are picked from it, and the kind follows from the status, the
 * transport failure and the server's role. eventData() writes the result as JSON, and
 * describeServerFailure() words it from that JSON alone, so an event can be worded again, in
 * either language, without the exception. The JSON keys are therefore shared between writer and
 * readers and must change together.
 */
#include "features/agent/llm/llm_http_exception.h"

#include "common/capped_json_parse.h"
#include "common/json_member.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstdint>

namespace tavrolo::agent_llm {

using nlohmann::ordered_json;

namespace {

// Indexed by the numeric value of LLMHttpErrorKind, in both directions: kindName() looks names up
// and kindFromEventData() casts the index back. The order must match the enum's, and a new kind
// needs its name at the same position. The names also travel in event data, so renaming one makes
// events that carry the old name read as "other".
constexpr std::array kindNames{"sessionExpired",
                               "forbidden",
                               "consentRequired",
                               "network",
                               "other",
                               "keyRefused",
                               "serverUnreachable",
                               "rateLimited",
                               "stoppedAnswering",
                               "answerTimeLimit",
                               "answerTooLarge",
                               "interrupted"};

/// The value under key as trimmed text; none when missing, null or blank.
std::optional<QString> trimmedTextAt(const ordered_json &object, const char *key)
{
    // A value that is not a string is kept as its JSON text, so a numeric code 1234 becomes "1234"
    // and a list of messages is still shown rather than lost.
    const auto *it = common::presentJsonMember(object, key);
    if (!it)
        return std::nullopt;
    const QString text =
        QString::fromStdString(it->is_string() ? it->get<std::string>() : it->dump()).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

// The first key wins only when it holds usable text: with a blank "message" and a filled "detail",
// the detail is returned.
std::optional<QString>
firstTextAt(const ordered_json &object, const char *first, const char *second)
{
    if (auto text = trimmedTextAt(object, first))
        return text;
    return trimmedTextAt(object, second);
}

// Keeps JSON only when it is an object, since the fields are looked up by key. Anything else, such
// as an HTML page, a bare number or "[1]", stays as the trimmed text, and blank text counts as no
// body.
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

// Dereferences without a check: the caller must have tested that the text is there, as eventData()
// does.
std::string detailText(const std::optional<QString> &text)
{
    return text->toStdString();
}

/// The wait a "Retry-After" value asks for: whole seconds, or an HTTP date counted from now.
/// None when it says nothing usable or that no wait is needed.
std::optional<std::chrono::seconds> retryAfterOf(const http::HttpResponse &response,
                                                 const QDateTime &now)
{
    const std::optional<QByteArray> header = response.headers.value("Retry-After");
    if (!header)
        return std::nullopt;
    const QString text = QString::fromLatin1(header->trimmed());
    bool isNumber = false;
    // The number form is tried first: "120" gives 120 seconds, while "0" or a negative number
    // gives none. Only text that is not a whole number is read as a date.
    const qint64 seconds = text.toLongLong(&isNumber);
    if (isNumber)
        return seconds > 0 ? std::optional(std::chrono::seconds(seconds)) : std::nullopt;
    const QDateTime at = QDateTime::fromString(text, Qt::RFC2822Date);
    if (!at.isValid())
        return std::nullopt;
    // The caller's time is used when it is valid, else the system clock. A date already past gives
    // a negative difference and so no wait.
    const qint64 wait = (now.isValid() ? now : QDateTime::currentDateTimeUtc()).secsTo(at);
    return wait > 0 ? std::optional(std::chrono::seconds(wait)) : std::nullopt;
}

// Feeds the exception's timed-out flag, which is kept apart from its kind: a connection timeout to
// the user's own server is serverUnreachable and timed out as well.
bool isTimeout(http::HttpErrorKind kind)
{
    return kind == http::HttpErrorKind::ConnectionTimeout
           || kind == http::HttpErrorKind::SendTimeout
           || kind == http::HttpErrorKind::ReceiveTimeout;
}

// Strict about the type: a missing key, a string "30" or a fraction 30.0 all give none, so each
// caller chooses its own fallback.
std::optional<std::int64_t> integerAt(const ordered_json &data, const char *key)
{
    const auto found = data.find(key);
    if (found == data.end() || !found->is_number_integer())
        return std::nullopt;
    return found->get<std::int64_t>();
}

// Both texts are UTF-16 literals ending in a null, so the Finnish letters and the arrow need no
// conversion from a narrow encoding.
QString pick(bool finnish, const char16_t *english, const char16_t *inFinnish)
{
    return QString::fromUtf16(finnish ? inFinnish : english);
}

// For the English texts only; zero takes the plural, as in "0 seconds".
QLatin1String plural(std::int64_t count)
{
    return count == 1 ? QLatin1String("") : QLatin1String("s");
}

// Whole mebibytes are written without decimals, others with one: 2097152 bytes give "2", 1572864
// give "1.5".
QString mebibytes(std::int64_t bytes)
{
    const double value = double(bytes) / double(1 << 20);
    return bytes % (1 << 20) == 0 ? QString::number(bytes >> 20) : QString::number(value, 'f', 1);
}

} // namespace

// Rounds up to the next whole unit, so a reader is not told to come back too early: 61 seconds
// become "2 minutes" and 3601 become "2 hours". The Finnish forms are in the genitive because the
// sentences they go into continue with "kuluttua", "aikana" or "kuluessa"; they do not stand
// alone.
QString waitWords(std::chrono::seconds wait, bool finnish)
{
    // A negative wait is worded as zero.
    const std::int64_t seconds = std::max<std::int64_t>(wait.count(), 0);
    if (seconds < 60) {
        if (finnish)
            return QStringLiteral("%1 sekunnin").arg(seconds);
        return QStringLiteral("%1 second%2").arg(seconds).arg(plural(seconds));
    }
    if (seconds < 3600) {
        const std::int64_t minutes = (seconds + 59) / 60;
        if (finnish)
            return QStringLiteral("%1 minuutin").arg(minutes);
        return QStringLiteral("%1 minute%2").arg(minutes).arg(plural(minutes));
    }
    const std::int64_t hours = (seconds + 3599) / 3600;
    if (finnish)
        return QStringLiteral("%1 tunnin").arg(hours);
    return QStringLiteral("%1 hour%2").arg(hours).arg(plural(hours));
}

// Reads only the kind and the JSON fields, with 0 standing in for a number that is missing. None
// means that the kind has no wording here and the caller must supply its own, as eventMessage()
// does.
std::optional<QString>
describeServerFailure(LLMHttpErrorKind kind, const ordered_json &data, bool finnish)
{
    const QString status = QString::number(integerAt(data, "statusCode").value_or(0));
    const auto waitOf = [&](const char *key) {
        return waitWords(std::chrono::seconds(integerAt(data, key).value_or(0)), finnish);
    };
    switch (kind) {
    case LLMHttpErrorKind::keyRefused: {
        QString text = pick(finnish,
                            u"The model server refused the API key (HTTP %1). Check the key and "
                            u"the server address in Settings → AI.",
                            u"Mallipalvelin hylkäsi API-avaimen (HTTP %1). Tarkista avain ja "
                            u"palvelimen osoite kohdasta Asetukset → AI.")
                           .arg(status);
        // The server's own words go in after the status has been filled in, and no further arg()
        // runs over them, so a "%1" inside them is shown as it is and not replaced.
        const auto detail = data.find("detail");
        if (detail != data.end() && detail->is_string()) {
            const QString said = QString::fromStdString(detail->get<std::string>()).trimmed();
            if (!said.isEmpty())
                text += pick(finnish, u" The server said: %1", u" Palvelin vastasi: %1").arg(said);
        }
        return text;
    }
    case LLMHttpErrorKind::serverUnreachable:
        return pick(finnish,
                    u"Could not reach the model server. Check that it is running and that its "
                    u"address in Settings → AI is right.",
                    u"Mallipalvelimeen ei saatu yhteyttä. Tarkista, että se on käynnissä ja että "
                    u"sen osoite kohdassa Asetukset → AI on oikein.");
    case LLMHttpErrorKind::rateLimited:
        // The wait is present only when the server sent a usable "Retry-After"; without it the
        // text asks for a moment's patience instead of naming "0 seconds".
        if (integerAt(data, "retryAfterSeconds"))
            return pick(finnish,
                        u"The model server is busy or over its rate limit (HTTP 429). Try again "
                        u"in %1.",
                        u"Mallipalvelin on ruuhkautunut tai sen käyttöraja on täynnä (HTTP 429). "
                        u"Yritä uudelleen %1 kuluttua.")
                .arg(waitOf("retryAfterSeconds"));
        return pick(finnish,
                    u"The model server is busy or over its rate limit (HTTP 429). Wait a moment "
                    u"and try again.",
                    u"Mallipalvelin on ruuhkautunut tai sen käyttöraja on täynnä (HTTP 429). "
                    u"Odota hetki ja yritä uudelleen.");
    case LLMHttpErrorKind::stoppedAnswering:
        return pick(finnish,
                    u"The model stopped answering: nothing came from the server for %1. Try "
                    u"again.",
                    u"Malli lakkasi vastaamasta: palvelimelta ei tullut mitään %1 aikana. Yritä "
                    u"uudelleen.")
            .arg(waitOf("limitSeconds"));
    case LLMHttpErrorKind::answerTimeLimit:
        return pick(finnish,
                    u"The model's answer took longer than %1 and was stopped. Try again, or ask "
                    u"for a shorter answer.",
                    u"Mallin vastaus keskeytettiin, koska se ei valmistunut %1 kuluessa. Yritä "
                    u"uudelleen tai pyydä lyhyempää vastausta.")
            .arg(waitOf("limitSeconds"));
    case LLMHttpErrorKind::answerTooLarge:
        return pick(finnish,
                    u"The model's answer grew larger than %1 MiB and was stopped. Ask for a "
                    u"shorter answer.",
                    u"Mallin vastaus kasvoi yli %1 MiB:n kokoiseksi ja keskeytettiin. Pyydä "
                    u"lyhyempää vastausta.")
            .arg(mebibytes(integerAt(data, "limitBytes").value_or(0)));
    case LLMHttpErrorKind::interrupted:
        return pick(finnish,
                    u"The connection to the model server broke off in the middle of the answer. "
                    u"Try again.",
                    u"Yhteys mallipalvelimeen katkesi kesken vastauksen. Yritä uudelleen.");
    // Listed one by one instead of under a default, so a compiler that checks switches can point
    // out a newly added kind.
    case LLMHttpErrorKind::sessionExpired:
    case LLMHttpErrorKind::forbidden:
    case LLMHttpErrorKind::consentRequired:
    case LLMHttpErrorKind::network:
    case LLMHttpErrorKind::other:
        break;
    }
    return std::nullopt;
}

QString kindName(LLMHttpErrorKind kind)
{
    // at() throws std::out_of_range for a kind beyond the table. The exception's constructor comes
    // through here too, so a kind without a name fails as soon as it is used.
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
    // Bytes that are not valid UTF-8 become replacement characters instead of failing, so a
    // damaged body still yields some text.
    QStringDecoder decoder(QStringDecoder::Utf8);
    return decodeText(decoder.decode(data));
}

// For a body that is already decoded. A string may itself hold JSON and is parsed once more; null,
// numbers and arrays give no body.
LLMErrorBody decodeErrorBody(const ordered_json &data)
{
    if (data.is_object())
        return data;
    if (data.is_string())
        return decodeText(QString::fromStdString(data.get<std::string>()));
    return std::monostate{};
}

// Plain text becomes the detail as a whole. In an object the top-level fields win and a nested
// "error" object only fills the gaps: {"error":{"code":"bad_model","message":"No such model"}}
// gives the code "bad_model" and the detail "No such model".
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
        // Covers the short form {"error":"overloaded"}, where the value itself is the message.
        details.detail = trimmedTextAt(*object, "error");
    }
    return details;
}

// The base class is initialised first, so textForm() reads the details before they are moved into
// the member, and it must work from the parameters because no member exists yet. The retry wait
// and the limits are set afterwards by the factories, so what() does not contain them.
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

LLMHttpException LLMHttpException::fromHttpFailure(const http::HttpError &failure,
                                                   const LLMFailureContext &context)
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
    const bool own = context.role == LLMServerRole::ownServer;
    // The order of the tests matters. A cancel is taken out first so it is not reported as a
    // network failure. Then come the failures without a status, and only after them is the status
    // dereferenced. Other statuses, such as 500, stay "other". With the user's own server, both
    // 401 and 403 point at the key; otherwise they concern the account.
    LLMHttpErrorKind kind = LLMHttpErrorKind::other;
    if (failure.kind == http::HttpErrorKind::Cancelled)
        kind = LLMHttpErrorKind::other;
    else if (!status && failure.kind == http::HttpErrorKind::ReceiveTimeout)
        // The request went out and the server said nothing back.
        kind = LLMHttpErrorKind::stoppedAnswering;
    else if (!status)
        kind = own ? LLMHttpErrorKind::serverUnreachable : LLMHttpErrorKind::network;
    else if (*status == 401)
        kind = own ? LLMHttpErrorKind::keyRefused : LLMHttpErrorKind::sessionExpired;
    else if (*status == 403)
        kind = own ? LLMHttpErrorKind::keyRefused : LLMHttpErrorKind::forbidden;
    else if (*status == 428)
        kind = LLMHttpErrorKind::consentRequired;
    else if (*status == 429)
        kind = LLMHttpErrorKind::rateLimited;
    LLMHttpException error(
        status, std::move(details), std::move(body), kind, isTimeout(failure.kind));
    // The header is read for 429 only; on other statuses a "Retry-After" is ignored.
    if (kind == LLMHttpErrorKind::rateLimited && failure.response)
        error.m_retryAfter = retryAfterOf(*failure.response, context.now);
    // The silence that was waited out, for the "nothing came from the server for ..." sentence.
    if (kind == LLMHttpErrorKind::stoppedAnswering)
        error.m_timeLimit = context.receiveTimeout;
    return error;
}

// For an answer that had already begun, so there is no status to report. pumpAnswer() rethrows a
// cancel before it gets here; one passed in would be worded as a broken connection.
LLMHttpException LLMHttpException::fromStreamFailure(const http::HttpError &failure,
                                                     const LLMFailureContext &context)
{
    if (failure.kind == http::HttpErrorKind::ReceiveTimeout) {
        LLMHttpException error(std::nullopt, {}, {}, LLMHttpErrorKind::stoppedAnswering, true);
        error.m_timeLimit = context.receiveTimeout;
        return error;
    }
    // The transport's message is kept as the detail for what() and the event data; the sentence
    // for this kind does not show it.
    return LLMHttpException(
        std::nullopt,
        {std::nullopt,
         failure.message.isEmpty() ? std::nullopt : std::optional<QString>(failure.message)},
        {},
        LLMHttpErrorKind::interrupted,
        isTimeout(failure.kind));
}

// Takes the whole answer's limit, unlike stoppedAnswering, which holds the limit on silence; both
// are stored in the same field and told apart by the kind.
LLMHttpException LLMHttpException::answerTookTooLong(std::chrono::milliseconds limit)
{
    LLMHttpException error(std::nullopt, {}, {}, LLMHttpErrorKind::answerTimeLimit, true);
    error.m_timeLimit = limit;
    return error;
}

LLMHttpException LLMHttpException::answerTooLarge(qint64 limitBytes)
{
    LLMHttpException error(std::nullopt, {}, {}, LLMHttpErrorKind::answerTooLarge);
    // The limit that was passed, not the size reached; the event data carries it in bytes.
    error.m_sizeLimit = limitBytes;
    return error;
}

// None means the data does not describe such a failure at all. Data of the right type whose kind
// is missing or not in the table gives "other", so it is still treated as a failure. A null
// pointer is accepted.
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

// Always in English. The shared wording is tried first, then the fixed sentences for the four
// kinds it leaves out, and last the server's detail, for example "Model provider request failed
// (HTTP 500): No such model".
QString LLMHttpException::eventMessage() const
{
    if (auto worded = describeServerFailure(m_kind, eventData(), false))
        return *worded;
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
    // Only "other" gets this far, since the kinds below it were worded above; they are named to
    // keep the switch complete.
    case LLMHttpErrorKind::other:
    case LLMHttpErrorKind::keyRefused:
    case LLMHttpErrorKind::serverUnreachable:
    case LLMHttpErrorKind::rateLimited:
    case LLMHttpErrorKind::stoppedAnswering:
    case LLMHttpErrorKind::answerTimeLimit:
    case LLMHttpErrorKind::answerTooLarge:
    case LLMHttpErrorKind::interrupted:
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

// A field that is not known is left out rather than written as null, and describeServerFailure()
// relies on that to choose its sentence. The "type" value is what kindFromEventData() recognises.
ordered_json LLMHttpException::eventData() const
{
    ordered_json data{{"type", "llm_http_error"}, {"kind", kindName(m_kind).toStdString()}};
    if (m_statusCode)
        data["statusCode"] = *m_statusCode;
    if (m_details.errorCode)
        data["errorCode"] = detailText(m_details.errorCode);
    if (m_details.detail)
        data["detail"] = detailText(m_details.detail);
    if (m_retryAfter)
        data["retryAfterSeconds"] = m_retryAfter->count();
    // Cut down to whole seconds: 90500 ms are written as 90, which waitWords() then gives as "2
    // minutes".
    if (m_timeLimit)
        data["limitSeconds"] =
            std::chrono::duration_cast<std::chrono::seconds>(*m_timeLimit).count();
    if (m_sizeLimit)
        data["limitBytes"] = *m_sizeLimit;
    return data;
}

QString LLMHttpException::toString() const
{
    // what() holds the UTF-8 made in the constructor, so it is read back as UTF-8 to keep letters
    // outside ASCII.
    return QString::fromUtf8(what());
}

// A form for logs, not for users, with absent parts left out except the status:
// "LLMHttpException(status: null, kind: interrupted)".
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
