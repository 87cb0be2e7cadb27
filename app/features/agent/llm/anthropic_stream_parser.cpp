/*
 * Reads a streamed Anthropic answer line by line and turns its server-sent events into the
 * provider-neutral stream events. An "event: " line only stores a name; the "data: " line that
 * follows is parsed and handled under it, so that order matters. Token usage and the buffers of
 * tool calls are carried from line to line. The stream ends through finish, on message_stop or
 * from finishAtEnd, or with an exception on an error event.
 */
#include "features/agent/llm/anthropic_stream_parser.h"

#include "agent_core/agent_errors.h"
#include "common/json_member.h"

#include <QDebug>

namespace tavrolo::agent_llm {

using agent_core::LLMStreamEvent;
using nlohmann::ordered_json;

namespace {

// Thrown when a member has the wrong type or a tool block lacks its id or name. It is not caught
// in handleLine and so reaches the caller, unlike a data line that is not JSON, which is skipped.
class MalformedEventError final : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

const ordered_json *objectAt(const ordered_json &payload, const char *key)
{
    const auto *it = common::presentJsonMember(payload, key);
    if (!it)
        return nullptr;
    if (!it->is_object())
        throw MalformedEventError(std::string("The event's \"") + key + "\" is not an object");
    return &*it;
}

std::optional<int> intAt(const ordered_json &payload, const char *key)
{
    const auto *it = common::presentJsonMember(payload, key);
    if (!it)
        return std::nullopt;
    // A number written with a fraction, such as 3.0, is refused too.
    if (!it->is_number_integer())
        throw MalformedEventError(std::string("The event's \"") + key + "\" is not an integer");
    return it->get<int>();
}

std::optional<QString> textAt(const ordered_json &payload, const char *key)
{
    const auto *it = common::presentJsonMember(payload, key);
    if (!it)
        return std::nullopt;
    if (!it->is_string())
        throw MalformedEventError(std::string("The event's \"") + key + "\" is not a text");
    return QString::fromStdString(it->get<std::string>());
}

QString requiredTextAt(const ordered_json &block, const char *key)
{
    auto text = textAt(block, key);
    if (!text)
        throw MalformedEventError(std::string("A tool-use block has no \"") + key + "\"");
    return *text;
}

} // namespace

std::optional<agent_core::LLMUsage> parseAnthropicUsage(const ordered_json *usage)
{
    if (!usage)
        return std::nullopt;
    agent_core::LLMUsage counts{intAt(*usage, "input_tokens"), intAt(*usage, "output_tokens"), {}};
    // The total is set only when both counts are known: 25 in and 1 out give 26. A report of the
    // output alone leaves it unset, which mergeAnthropicUsage relies on.
    if (counts.promptTokens && counts.completionTokens)
        counts.totalTokens = *counts.promptTokens + *counts.completionTokens;
    return counts;
}

std::optional<agent_core::LLMUsage>
mergeAnthropicUsage(const std::optional<agent_core::LLMUsage> &earlier,
                    const std::optional<agent_core::LLMUsage> &later)
{
    if (!later)
        return earlier;
    if (!earlier)
        return later;
    // The prompt count prefers the earlier report, the completion count the later one. With 25 in,
    // 1 out and total 26 first, then 15 out alone, this gives 25, 15 and the old 26, which the sum
    // below turns into 40.
    agent_core::LLMUsage merged{earlier->promptTokens ? earlier->promptTokens : later->promptTokens,
                                later->completionTokens ? later->completionTokens
                                                        : earlier->completionTokens,
                                later->totalTokens ? later->totalTokens : earlier->totalTokens};
    // A later report of the output alone has no total of its own: the earlier total counted
    // the output as it stood then, so it is summed again.
    if (!later->totalTokens && merged.promptTokens && merged.completionTokens)
        merged.totalTokens = *merged.promptTokens + *merged.completionTokens;
    return merged;
}

AnthropicStreamParser::AnthropicStreamParser(QString model)
    : m_model(std::move(model))
{}

// For a body that ends without message_stop: the done event is still sent. After message_stop or
// an error event the parser is already finished, and nothing is added.
void AnthropicStreamParser::finishAtEnd(std::vector<LLMStreamEvent> &events)
{
    if (!finished())
        finish(events);
}

void AnthropicStreamParser::handleLine(QByteArrayView line, std::vector<LLMStreamEvent> &events)
{
    if (line.startsWith("event: ")) {
        // The name stays in force until the next event line, so several data lines in a row are
        // handled under the same one.
        m_event = QString::fromUtf8(line.sliced(7)).trimmed();
        return;
    }
    // Blank lines, comments and other fields are ignored. Both prefixes include the space, so
    // "data:" directly followed by text is ignored as well.
    if (!line.startsWith("data: "))
        return;
    auto payload = parseChunk(line.sliced(6));
    if (payload.isFailure()) {
        // A console note only: the application log keeps no model output.
        qDebug().noquote() << QStringLiteral("[Anthropic SSE] failed to parse chunk: ")
                                  + *payload.errorOrNull();
        return;
    }
    handlePayload(*payload.dataOrNull(), events);
}

void AnthropicStreamParser::handlePayload(const ordered_json &payload,
                                          std::vector<LLMStreamEvent> &events)
{
    // Data that comes before the first event line has no name to be handled under and is dropped.
    if (!m_event)
        return;
    const QString &event = *m_event;
    if (event == QLatin1String("message_start")) {
        if (const ordered_json *message = objectAt(payload, "message"))
            m_usage = parseAnthropicUsage(objectAt(*message, "usage"));
    } else if (event == QLatin1String("content_block_start")) {
        // Without an index, the number of buffered calls serves as one: after two calls the next
        // gets 2.
        const int index = intAt(payload, "index").value_or(int(m_calls.size()));
        const ordered_json *block = objectAt(payload, "content_block");
        // Only tool blocks are announced and buffered here; text and thinking arrive through their
        // deltas alone.
        if (block && textAt(*block, "type") == QLatin1String("tool_use")) {
            const QString id = requiredTextAt(*block, "id");
            const QString name = requiredTextAt(*block, "name");
            m_calls.start(index, id, name);
            events.emplace_back(agent_core::LLMToolCallStartEvent{id, name, index});
        }
    } else if (event == QLatin1String("content_block_delta")) {
        handleDelta(payload, events);
    } else if (event == QLatin1String("content_block_stop")) {
        const int index = intAt(payload, "index").value_or(0);
        // Text blocks send a stop as well; an end event is due only when a tool call is buffered
        // under this index.
        if (m_calls.find(index))
            events.emplace_back(agent_core::LLMToolCallEndEvent{index});
    } else if (event == QLatin1String("message_delta")) {
        m_usage = mergeAnthropicUsage(m_usage, parseAnthropicUsage(objectAt(payload, "usage")));
    } else if (event == QLatin1String("message_stop")) {
        finish(events);
    } else if (event == QLatin1String("error")) {
        // The server gave up mid-answer: the stream fails with its words, never as a done one.
        const auto error = payload.find("error");
        // Marked before the throw, so that a later finishAtEnd cannot add a done event to a failed
        // stream.
        markFinished();
        throw agent_core::AgentStateError(
            describeProviderError(m_model, error == payload.end() ? payload : *error)
                .toStdString());
    }
}

void AnthropicStreamParser::handleDelta(const ordered_json &payload,
                                        std::vector<LLMStreamEvent> &events)
{
    const int index = intAt(payload, "index").value_or(0);
    const ordered_json *delta = objectAt(payload, "delta");
    if (!delta)
        return;
    // A missing type equals none of the names below, so such a delta is passed over, as is one of
    // an unknown type.
    const auto type = textAt(*delta, "type");
    if (type == QLatin1String("text_delta")) {
        const QString text = textAt(*delta, "text").value_or(QString());
        if (!text.isEmpty())
            events.emplace_back(agent_core::LLMTextDeltaEvent{text});
    } else if (type == QLatin1String("thinking_delta")) {
        const QString text = textAt(*delta, "thinking").value_or(QString());
        if (!text.isEmpty())
            events.emplace_back(agent_core::LLMThinkingDeltaEvent{text});
    } else if (type == QLatin1String("input_json_delta")) {
        const QString json = textAt(*delta, "partial_json").value_or(QString());
        ToolCallBuffer *buffer = m_calls.find(index);
        // A piece for an index without a started call is dropped. Pieces are fragments, not JSON
        // in themselves: {"a" and then :1} make sense only joined, so they are appended in order
        // of arrival and passed on as they are.
        if (buffer && !json.isEmpty()) {
            buffer->arguments += json;
            events.emplace_back(agent_core::LLMToolCallDeltaEvent{index, json});
        }
    }
}

// Tool calls are ended before the done event, which has to come last. Its usage is unset when the
// server reported none.
void AnthropicStreamParser::finish(std::vector<LLMStreamEvent> &events)
{
    markFinished();
    m_calls.endAll(events);
    events.emplace_back(agent_core::LLMDoneEvent{m_usage});
}

} // namespace tavrolo::agent_llm
