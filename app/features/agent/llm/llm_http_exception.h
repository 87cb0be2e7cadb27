#pragma once

#include "agent_core/agent_errors.h"
#include "http/http_types.h"

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <utility>
#include <variant>

namespace tavrolo::agent_llm {

/// How the chat words a failed model request; the names are read back from error events. The
/// first five are the maker's relay's; a server the user configured refuses a key or cannot be
/// reached in kinds of its own, and the last four say why an answer stopped on any server.
enum class LLMHttpErrorKind {
    sessionExpired,
    forbidden,
    consentRequired,
    network,
    other,
    keyRefused,
    serverUnreachable,
    rateLimited,
    stoppedAnswering,
    answerTimeLimit,
    answerTooLarge,
    interrupted,
};

/// Whose server a provider speaks to: one the user configured, with its own key and address,
/// or the maker's relay, reached with the signed-in account.
enum class LLMServerRole { ownServer, accountRelay };

/// What a failure is worded against.
struct LLMFailureContext
{
    LLMServerRole role = LLMServerRole::accountRelay;
    /// The longest silence the client waits through, named when the model stops answering.
    std::chrono::milliseconds receiveTimeout{std::chrono::seconds(120)};
    /// The time a "Retry-After" date counts from; invalid: the current time.
    QDateTime now{};
};

/// "sessionExpired", ...
[[nodiscard]] QString kindName(LLMHttpErrorKind kind);
/// "LLMHttpErrorKind.sessionExpired", ...
[[nodiscard]] QString toString(LLMHttpErrorKind kind);

/// A decoded error body: nothing, a non-empty trimmed text, or a JSON object.
using LLMErrorBody = std::variant<std::monostate, QString, nlohmann::ordered_json>;

/// The body bytes as UTF-8 (malformed sequences replaced), trimmed: a JSON object when they
/// hold one, else the text; nothing when blank.
[[nodiscard]] LLMErrorBody decodeErrorBody(const QByteArray &data);
/// A body the client decoded already: an object as it is, a text read as above, else nothing.
[[nodiscard]] LLMErrorBody decodeErrorBody(const nlohmann::ordered_json &data);

struct LLMErrorDetails
{
    std::optional<QString> errorCode;
    std::optional<QString> detail;
};

/// The machine code and the human message a body carries, at its top or under "error".
[[nodiscard]] LLMErrorDetails extractFromBody(const LLMErrorBody &body);

/// "30 seconds", "1 minute", "2 hours" (rounded up to whole minutes, and from an hour to whole
/// hours); in Finnish in the genitive that "… kuluttua" and "… aikana" take: "30 sekunnin".
[[nodiscard]] QString waitWords(std::chrono::seconds wait, bool finnish);

/// The sentence of a failure kind that names a limit, a wait or the user's own server, from an
/// error event's data, in English or Finnish; none for the relay's kinds and for `other`.
[[nodiscard]] std::optional<QString>
describeServerFailure(LLMHttpErrorKind kind, const nlohmann::ordered_json &data, bool finnish);

/// A model request that failed: refused at the HTTP level or not reached before any answer
/// streamed in, or stopped while the answer streamed in (silent, too slow or too large).
class LLMHttpException final : public std::runtime_error, public agent_core::AgentStructuredError
{
public:
    /// `timedOut`: the request ran past one of its time limits before any answer came.
    LLMHttpException(std::optional<int> statusCode,
                     LLMErrorDetails details,
                     LLMErrorBody body,
                     LLMHttpErrorKind kind,
                     bool timedOut = false);

    /// The failure of a request before its answer began. Without a context it is worded for
    /// the relay.
    [[nodiscard]] static LLMHttpException fromHttpFailure(const http::HttpError &failure,
                                                          const LLMFailureContext &context = {});
    /// The failure that broke off an answer while it streamed in.
    [[nodiscard]] static LLMHttpException fromStreamFailure(const http::HttpError &failure,
                                                            const LLMFailureContext &context);
    /// The answer ran past the overall time it may take.
    [[nodiscard]] static LLMHttpException answerTookTooLong(std::chrono::milliseconds limit);
    /// The answer grew past the size it may have.
    [[nodiscard]] static LLMHttpException answerTooLarge(qint64 limitBytes);

    /// The error event's kind, read back from its data; none unless the data is this error's.
    [[nodiscard]] static std::optional<LLMHttpErrorKind>
    kindFromEventData(const nlohmann::ordered_json *data);

    [[nodiscard]] std::optional<int> statusCode() const { return m_statusCode; }

    [[nodiscard]] const std::optional<QString> &errorCode() const { return m_details.errorCode; }

    [[nodiscard]] const std::optional<QString> &detail() const { return m_details.detail; }

    [[nodiscard]] const LLMErrorBody &body() const { return m_body; }

    [[nodiscard]] LLMHttpErrorKind kind() const { return m_kind; }

    /// A network failure that was a time-out of the connection, the send or the receive.
    [[nodiscard]] bool timedOut() const { return m_timedOut; }

    /// The wait a 429 answer asked for in its "Retry-After" header.
    [[nodiscard]] std::optional<std::chrono::seconds> retryAfter() const { return m_retryAfter; }

    [[nodiscard]] QString eventMessage() const override;
    [[nodiscard]] nlohmann::ordered_json eventData() const override;
    /// "LLMHttpException(status: 500, kind: other, code: …, detail: …)"
    [[nodiscard]] QString toString() const;

private:
    [[nodiscard]] static QString
    textForm(std::optional<int> statusCode, const LLMErrorDetails &details, LLMHttpErrorKind kind);

    std::optional<int> m_statusCode;
    LLMErrorDetails m_details;
    LLMErrorBody m_body;
    LLMHttpErrorKind m_kind;
    bool m_timedOut = false;
    std::optional<std::chrono::seconds> m_retryAfter;
    /// The time limit (silence or whole answer) or the size limit the failure names.
    std::optional<std::chrono::milliseconds> m_timeLimit;
    std::optional<qint64> m_sizeLimit;
};

} // namespace tavrolo::agent_llm
