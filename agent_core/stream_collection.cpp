/*
 * Turns one provider stream into live text events and a final response. collectStream appends each
 * text and reasoning piece to its own buffer and assembles tool calls from start and argument
 * events, matched by index. When tools were offered but no call came through the tool channel,
 * recoverFromText searches the text and then the reasoning for calls written out as words. The
 * response is yielded last, even when it is empty, unless an error event ends the collection by
 * exception.
 */
#include "agent_core/stream_collection.h"

#include "agent_core/agent_errors.h"
#include "agent_core/agent_log.h"
#include "agent_core/text_tool_call_parser.h"

#include <QStringList>

namespace tavrolo::agent_core {

namespace {

// A tool call under construction. The vector holding these keeps the order of first starts, and
// that becomes the order of the collected calls.
struct ToolCallAccumulator
{
    int index = 0;
    QString id;
    QString name;
    QString arguments;
};

struct StreamCounts
{
    int textDeltas = 0;
    int thinkingDeltas = 0;
    int toolStarts = 0;
    int toolArgDeltas = 0;
    int doneEvents = 0;
};

// Returns null for an index with no start yet. The pointer leads into the vector, so it holds only
// until the next push_back.
ToolCallAccumulator *accumulatorAt(std::vector<ToolCallAccumulator> &accumulators, int index)
{
    for (ToolCallAccumulator &accumulator : accumulators) {
        if (accumulator.index == index)
            return &accumulator;
    }
    return nullptr;
}

std::vector<LLMToolCall> recoverFromText(TextToolCallRecovery &recovery,
                                         const QString &text,
                                         const QStringList &toolNames,
                                         const QString &where)
{
    std::vector<LLMToolCall> calls = recovery.tryParse(text, toolNames);
    if (!calls.empty()) {
        getLogger().d(QStringLiteral("[LocalAgent] Recovered %1 tool call(s) from assistant %2")
                          .arg(calls.size())
                          .arg(where));
    } else if (recovery.containsToolLikeMarkup(text)) {
        // The raw output is logged only when nothing was recovered and the text still resembles a
        // call; ordinary prose passes silently.
        getLogger().w(QStringLiteral("[LocalAgent] Assistant ") + where
                      + QStringLiteral(" looked like a tool call but could not be parsed. "
                                       "modelOutput=")
                      + modelOutputForDiagnostics(text));
    }
    return calls;
}

} // namespace

bool isSuccessfulToolResult(const LLMMessage &message)
{
    // The test is textual: the quoted word "error" anywhere in the content marks a failure,
    // whether key or value. A tool message without content counts as successful.
    return message.role == LLMRole::tool
           && !message.content.value_or(QString()).contains(QStringLiteral("\"error\""));
}

// All parameters are taken by value, so the coroutine frame owns them while the reader holds the
// generator across suspensions.
QCoro::AsyncGenerator<CollectStreamEvent>
collectStream(std::shared_ptr<LLMProvider> provider,
              std::shared_ptr<TextToolCallRecovery> recovery,
              CollectRequest request)
{
    const bool hasTools = !request.tools.empty();
    bool earlierSuccess = false;
    for (const LLMMessage &message : request.messages)
        earlierSuccess = earlierSuccess || isSuccessfulToolResult(message);
    LLMCompletionOptions options;
    options.temperature = 0.1;
    options.maxTokens = hasTools ? 2048 : 8192;
    options.responseId = request.responseId;
    // With the workarounds on, a tool call is demanded until one tool result in the messages has
    // succeeded. After that the model may answer in text; demanding further calls would keep it
    // from finishing.
    options.toolChoice = hasTools && request.workaroundsOn && !earlierSuccess
                             ? LLMToolChoice::required
                             : LLMToolChoice::automatic;

    QString text;
    QString thinking;
    bool streamed = false;
    StreamCounts counts;
    std::vector<ToolCallAccumulator> accumulators;

    auto stream = provider->chatCompletion(
        request.messages, options, hasTools ? std::optional(request.tools) : std::nullopt);
    for (auto it = co_await stream.begin(); it != stream.end(); co_await ++it) {
        const LLMStreamEvent &event = *it;
        if (const auto *delta = std::get_if<LLMTextDeltaEvent>(&event)) {
            ++counts.textDeltas;
            text += delta->text;
            if (request.streamText && !delta->text.isEmpty()) {
                // Set only when a piece really went out, so the reader of the response can tell
                // whether its text was already shown.
                streamed = true;
                {
                    // Named: GCC 12 destroys a temporary of a co_yield before the reader sees it.
                    auto yielded = CollectStreamEvent(AgentEvent{
                        .type = AgentEventType::assistantTextDelta, .delta = delta->text});
                    co_yield yielded;
                }
            }
        } else if (const auto *reasoning = std::get_if<LLMThinkingDeltaEvent>(&event)) {
            ++counts.thinkingDeltas;
            thinking += reasoning->text;
        } else if (const auto *start = std::get_if<LLMToolCallStartEvent>(&event)) {
            ++counts.toolStarts;
            ToolCallAccumulator fresh{start->index, start->id, start->name, QString()};
            if (ToolCallAccumulator *existing = accumulatorAt(accumulators, start->index))
                *existing = std::move(fresh);
            else
                accumulators.push_back(std::move(fresh));
        } else if (const auto *piece = std::get_if<LLMToolCallDeltaEvent>(&event)) {
            ++counts.toolArgDeltas;
            // Argument pieces for an index that was never started are dropped.
            if (ToolCallAccumulator *accumulator = accumulatorAt(accumulators, piece->index))
                accumulator->arguments += piece->argumentsDelta;
        } else if (std::holds_alternative<LLMDoneEvent>(event)) {
            ++counts.doneEvents;
        } else if (const auto *failure = std::get_if<LLMErrorEvent>(&event)) {
            // Rethrowing the stored exception keeps its type for the caller; the general error
            // stands in only when the event carries none.
            if (failure->error)
                std::rethrow_exception(failure->error);
            throw AgentStateError("The language model reported an error.");
        }
    }

    std::vector<LLMToolCall> calls;
    for (const ToolCallAccumulator &accumulator : accumulators)
        calls.push_back(LLMToolCall{accumulator.id, accumulator.name, accumulator.arguments});

    if (hasTools && calls.empty()) {
        QStringList names;
        for (const LLMToolDefinition &tool : request.tools)
            names.append(tool.name);
        // Reasoning is searched only after the text gave no call, so a call drafted in the
        // reasoning cannot add to one in the reply.
        calls = recoverFromText(*recovery, text, names, QStringLiteral("text"));
        if (calls.empty() && !thinking.isEmpty())
            calls = recoverFromText(*recovery, thinking, names, QStringLiteral("reasoning"));
    }

    // Built before the response, because text and calls are moved away there and their sizes would
    // be lost.
    const QString summary =
        QStringLiteral("[LocalAgent] Provider stream collected: textChars=%1, textDeltas=%2, "
                       "thinkingChars=%3, thinkingDeltas=%4, toolStarts=%5, toolArgDeltas=%6, "
                       "toolCalls=%7, doneEvents=%8, toolsAdvertised=%9")
            .arg(text.size())
            .arg(counts.textDeltas)
            .arg(thinking.size())
            .arg(counts.thinkingDeltas)
            .arg(counts.toolStarts)
            .arg(counts.toolArgDeltas)
            .arg(calls.size())
            .arg(counts.doneEvents)
            .arg(hasTools ? QStringLiteral("true") : QStringLiteral("false"));
    // Reasoning alone does not count as usable content, so such a reply is logged as a warning.
    if (!text.isEmpty() || !calls.empty())
        getLogger().d(summary);
    else
        getLogger().w(summary + QStringLiteral("; provider returned no usable content"));

    {
        auto yielded =
            CollectStreamEvent(CollectedResponse{std::move(text), std::move(calls), streamed});
        co_yield yielded;
    }
}

} // namespace tavrolo::agent_core
