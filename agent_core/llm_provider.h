#pragma once

#include "agent_core/llm_messages.h"

#include <QString>
#include <qcoro/qcoroasyncgenerator.h>
#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <variant>
#include <vector>

namespace tavrolo::agent_core {

struct LLMCompletionOptions
{
    std::optional<double> temperature;
    std::optional<int> maxTokens;
    // Sent by the providers as the header "X-Tavrolo-Response-Id".
    std::optional<QString> responseId;
    std::optional<LLMToolChoice> toolChoice;
};

struct LLMTextDeltaEvent
{
    QString text;
};

struct LLMThinkingDeltaEvent
{
    QString text;
};

struct LLMToolCallStartEvent
{
    QString id;
    QString name;
    int index = 0;
};

struct LLMToolCallDeltaEvent
{
    int index = 0;
    QString argumentsDelta;
};

struct LLMToolCallEndEvent
{
    int index = 0;
};

/// The token counts a server reported; each may be missing.
struct LLMUsage
{
    std::optional<int> promptTokens;
    std::optional<int> completionTokens;
    std::optional<int> totalTokens;

    bool operator==(const LLMUsage &) const = default;
};

struct LLMDoneEvent
{
    /// None when the server reported no usage.
    std::optional<LLMUsage> usage;
};

struct LLMErrorEvent
{
    std::exception_ptr error;
};

using LLMStreamEvent = std::variant<LLMTextDeltaEvent,
                                    LLMThinkingDeltaEvent,
                                    LLMToolCallStartEvent,
                                    LLMToolCallDeltaEvent,
                                    LLMToolCallEndEvent,
                                    LLMDoneEvent,
                                    LLMErrorEvent>;

/// A language-model backend; the application supplies the clients.
class LLMProvider
{
public:
    virtual ~LLMProvider() = default;

    [[nodiscard]] virtual QString providerId() const = 0;
    /// Streams one reply; ends after it. A failure arrives as an LLMErrorEvent or is thrown.
    /// The arguments are taken by value: the stream outlives the caller's statement.
    virtual QCoro::AsyncGenerator<LLMStreamEvent>
    chatCompletion(std::vector<LLMMessage> messages,
                   LLMCompletionOptions options,
                   std::optional<std::vector<LLMToolDefinition>> tools) = 0;
    virtual QCoro::Task<LLMMessage>
    complete(std::vector<LLMMessage> messages,
             LLMCompletionOptions options,
             std::optional<std::vector<LLMToolDefinition>> tools) = 0;
    /// Stops the running completion, if any.
    virtual void cancel() = 0;
    virtual void dispose() = 0;
};

} // namespace tavrolo::agent_core
