/*
 * Turns the lines of an OpenAI chat-completions stream into events for text, thinking, tool calls
 * and the end of the answer. handleLine filters the lines and parses the JSON, handleChunk reads
 * the first choice's delta, and handleToolCalls joins the pieces of each call by index. Either
 * "[DONE]" or finishAtEnd closes the stream through finish, which adds the done event. The latest
 * usage object, the open calls and the log counters are kept between lines, so one parser serves
 * one answer.
 */
#include "features/agent/llm/openai_stream_parser.h"

#include "agent_core/agent_errors.h"
#include "common/json_member.h"
#include "logging/log_manager.h"

#include <QStringList>

namespace tavrolo::agent_llm {

using agent_core::LLMStreamEvent;
using nlohmann::ordered_json;

namespace {

// Bounds the log for servers that send many empty deltas; the counter itself goes on past it.
constexpr int loggedEmptyDeltas = 5;

/// A stream chunk whose shape breaks the wire.
class MalformedChunkError final : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A value of another type reads as missing instead of breaking the chunk, which is milder than the
// checks on lists and objects in handleChunk.
std::optional<QString> textMember(const ordered_json &object, const char *key)
{
    const ordered_json *value = common::presentJsonMember(object, key);
    if (!value || !value->is_string())
        return std::nullopt;
    return QString::fromStdString(value->get<std::string>());
}

// A missing count is fine and leaves the flag alone. The flag is only set, never cleared, so one
// variable can gather the result of several calls.
std::optional<int> countAt(const ordered_json &usage, const char *key, bool &wrong)
{
    const ordered_json *value = common::presentJsonMember(usage, key);
    if (!value)
        return std::nullopt;
    if (!value->is_number_integer()) {
        wrong = true;
        return std::nullopt;
    }
    return value->get<int>();
}

} // namespace

std::optional<agent_core::LLMUsage> parseOpenAiUsage(const ordered_json &usage)
{
    if (!usage.is_object())
        return std::nullopt;
    bool wrong = false;
    // Counts of 12 and 5 without a total give 12, 5 and none. If the 5 came as the text "5", the
    // whole usage would be dropped, so that no partly wrong counts are passed on.
    agent_core::LLMUsage counts{countAt(usage, "prompt_tokens", wrong),
                                countAt(usage, "completion_tokens", wrong),
                                countAt(usage, "total_tokens", wrong)};
    if (wrong)
        return std::nullopt;
    return counts;
}

// The model name serves only to word the errors the provider reports inside the stream.
OpenAiStreamParser::OpenAiStreamParser(QString model)
    : m_model(std::move(model))
{}

void OpenAiStreamParser::finishAtEnd(std::vector<LLMStreamEvent> &events)
{
    // After "[DONE]" or an error chunk the answer is already closed; a second done event must not
    // follow.
    if (finished())
        return;
    logging::getLogger().debug(QStringLiteral("[OpenAI SSE] stream ended (no [DONE]): ")
                               + counters());
    // An answer that ended without "[DONE]" is still closed normally, but its done event carries
    // no usage even if a chunk had some.
    finish(false, events);
}

void OpenAiStreamParser::handleLine(QByteArrayView line, std::vector<LLMStreamEvent> &events)
{
    // A leading colon marks a comment in server-sent events, which servers use to keep the
    // connection alive.
    if (line.startsWith(':'))
        return;
    if (line == "data: [DONE]") {
        logging::getLogger().debug(QStringLiteral("[OpenAI SSE] stream done: ") + counters());
        finish(true, events);
        return;
    }
    if (!line.startsWith("data: "))
        return;
    // Six is the length of "data: ", checked just above.
    const QByteArrayView payload = line.sliced(6);
    auto chunk = parseChunk(payload);
    // A chunk that cannot be parsed costs only itself: it is logged, cut to 200 characters, and
    // the next line is read as usual. Parsed chunks of the wrong shape throw from handleChunk
    // instead.
    if (chunk.isFailure()) {
        logging::getLogger().warning(QStringLiteral("[OpenAI SSE] failed to parse chunk: ")
                                     + *chunk.errorOrNull() + QStringLiteral("; raw=")
                                     + cutForLog(QString::fromUtf8(payload), 200));
        return;
    }
    handleChunk(*chunk.dataOrNull(), payload, events);
}

void OpenAiStreamParser::handleChunk(const ordered_json &chunk,
                                     QByteArrayView payload,
                                     std::vector<LLMStreamEvent> &events)
{
    // A provider can report a failure inside a stream that began with success, so this comes
    // before any other member is read.
    if (const ordered_json *error = common::presentJsonMember(chunk, "error")) {
        const QString message = describeProviderError(m_model, *error);
        logging::getLogger().warning(QStringLiteral("[OpenAI SSE] provider returned error chunk: ")
                                     + message);
        // Marked before the throw, so that a later finishAtEnd does not add a done event to a
        // failed answer.
        markFinished();
        throw agent_core::AgentStateError(message.toStdString());
    }
    ++m_dataChunks;
    // Must come before the checks on "choices": a chunk that carries usage may have an empty list
    // there and returns early. The object is stored unread and parsed only in finish.
    if (const ordered_json *usage = common::presentJsonMember(chunk, "usage"))
        m_latestUsage = *usage;
    const ordered_json *choices = common::presentJsonMember(chunk, "choices");
    if (!choices)
        return;
    if (!choices->is_array())
        throw MalformedChunkError("The chunk's \"choices\" is not a list");
    if (choices->empty())
        return;
    const ordered_json &choice = choices->front();
    if (!choice.is_object())
        throw MalformedChunkError("The chunk's choice is not an object");
    // Kept for the logs only; a finish reason does not close the answer, since usage and "[DONE]"
    // may still follow. A value that is not text is kept as its JSON.
    if (const ordered_json *reason = common::presentJsonMember(choice, "finish_reason"))
        m_lastFinishReason = QString::fromStdString(reason->is_string() ? reason->get<std::string>()
                                                                        : reason->dump());
    const ordered_json *delta = common::presentJsonMember(choice, "delta");
    if (!delta)
        return;
    if (!delta->is_object())
        throw MalformedChunkError("The chunk's \"delta\" is not an object");

    const auto content = textMember(*delta, "content");
    const bool hasText = content && !content->isEmpty();
    // When one delta holds both, the text event goes out ahead of the thinking event. Empty
    // strings make no event.
    if (hasText)
        events.emplace_back(agent_core::LLMTextDeltaEvent{*content});
    const auto reasoning = textMember(*delta, "reasoning_content");
    const bool hasReasoning = reasoning && !reasoning->isEmpty();
    if (hasReasoning)
        events.emplace_back(agent_core::LLMThinkingDeltaEvent{*reasoning});
    const ordered_json *calls = common::presentJsonMember(*delta, "tool_calls");
    // Events already added for this chunk's text and thinking stay in the list when this throws.
    if (calls && !calls->is_array())
        throw MalformedChunkError("The chunk's \"tool_calls\" is not a list");
    const bool hasCalls = calls && !calls->empty();
    if (hasCalls)
        handleToolCalls(*calls, events);

    // These count chunks, not characters or calls: a delta with two tool call pieces adds one.
    // Thinking has no counter but keeps a delta from counting as empty, unlike one with only a
    // role.
    m_contentDeltas += hasText ? 1 : 0;
    m_toolCallDeltas += hasCalls ? 1 : 0;
    if (!hasText && !hasReasoning && !hasCalls)
        logEmptyDelta(*delta, payload);
}

// For index 0, a first piece with an id, a name and the arguments "{" gives a start and a delta
// event; a second with only "}" gives one more delta, and the buffer holds "{}".
void OpenAiStreamParser::handleToolCalls(const ordered_json &calls,
                                         std::vector<LLMStreamEvent> &events)
{
    for (const ordered_json &call : calls) {
        const ordered_json *index =
            call.is_object() ? common::presentJsonMember(call, "index") : nullptr;
        // The index is the one link between the pieces of a call, as later pieces may lack id and
        // name, so a piece without it cannot be placed.
        if (!index || !index->is_number_integer())
            throw MalformedChunkError("A tool call piece has no integer \"index\"");
        const int at = index->get<int>();
        const auto id = textMember(call, "id");
        const ordered_json *function = common::presentJsonMember(call, "function");
        if (function && !function->is_object())
            function = nullptr;
        const auto name = function ? textMember(*function, "name") : std::nullopt;
        const auto arguments = function ? textMember(*function, "arguments") : std::nullopt;
        // Both are needed to open a call; a piece with just one of them can only add arguments to
        // a call already open at that index.
        if (id && name) {
            // Some servers repeat the id and name in every piece of a call: only a new id
            // starts a new call, so the arguments received so far stay.
            const ToolCallBuffer *existing = m_calls.find(at);
            if (!existing || existing->id != *id) {
                m_calls.start(at, *id, *name);
                events.emplace_back(agent_core::LLMToolCallStartEvent{*id, *name, at});
            }
        }
        // Looked up again because the call may have been started just above. Arguments for an
        // index where no call has started are dropped, without an event.
        ToolCallBuffer *buffer = m_calls.find(at);
        if (arguments && buffer) {
            buffer->arguments += *arguments;
            events.emplace_back(agent_core::LLMToolCallDeltaEvent{at, *arguments});
        }
    }
}

void OpenAiStreamParser::logEmptyDelta(const ordered_json &delta, QByteArrayView payload)
{
    // Counts before comparing, so the first five are logged and the total in counters() still
    // covers them all.
    if (++m_emptyDeltas > loggedEmptyDeltas)
        return;
    QStringList keys;
    for (const auto &[key, _] : delta.items())
        keys.append(QString::fromStdString(key));
    logging::getLogger().debug(QStringLiteral("[OpenAI SSE] empty delta #%1: finishReason=%2, "
                                              "deltaKeys=[%3], raw=%4")
                                   .arg(m_emptyDeltas)
                                   .arg(m_lastFinishReason,
                                        keys.join(QStringLiteral(", ")),
                                        cutForLog(QString::fromUtf8(payload), 400)));
}

// Both ways to a regular end meet here. Open calls are closed before the done event is added, so a
// reader that stops at the done event has the calls complete.
void OpenAiStreamParser::finish(bool withUsage, std::vector<LLMStreamEvent> &events)
{
    markFinished();
    m_calls.endAll(events);
    std::optional<agent_core::LLMUsage> usage;
    // Usage of the wrong shape leaves the done event without counts; it does not fail an answer
    // that has already arrived.
    if (withUsage && m_latestUsage)
        usage = parseOpenAiUsage(*m_latestUsage);
    events.emplace_back(agent_core::LLMDoneEvent{usage});
}

QString OpenAiStreamParser::counters() const
{
    return QStringLiteral("dataChunks=%1, contentDeltas=%2, toolCallDeltas=%3, emptyDeltas=%4, "
                          "lastFinishReason=%5")
        .arg(m_dataChunks)
        .arg(m_contentDeltas)
        .arg(m_toolCallDeltas)
        .arg(m_emptyDeltas)
        .arg(m_lastFinishReason);
}

} // namespace tavrolo::agent_llm
