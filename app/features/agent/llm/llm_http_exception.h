#pragma once

#include "http/http_types.h"
#include "local_agent_core/agent_errors.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <utility>
#include <variant>

namespace tavrolo::agent_llm {

/// How the chat words a failed model request; the names are read back from error events.
enum class LLMHttpErrorKind { sessionExpired, forbidden, consentRequired, network, other };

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

/// A model request that failed at the HTTP level before any answer streamed in.
class LLMHttpException final : public std::runtime_error, public agent_core::AgentStructuredError
{
public:
    /// `timedOut`: the request ran past one of its time limits before any answer came.
    LLMHttpException(std::optional<int> statusCode,
                     LLMErrorDetails details,
                     LLMErrorBody body,
                     LLMHttpErrorKind kind,
                     bool timedOut = false);

    [[nodiscard]] static LLMHttpException fromHttpFailure(const http::HttpError &failure);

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
};

} // namespace tavrolo::agent_llm
