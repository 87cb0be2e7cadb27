/*
 * Builds event-stream bytes for two language-model wire formats and replays them from a queue of
 * scripted replies. A test chains builder calls, takes bytes() and enqueues the result; answer()
 * then hands out one reply per matching request, and requestBody() shows what the client sent. The
 * builders append in call order and check nothing, so a valid sequence of events is up to the
 * caller.
 */
#include "support/llm_preset.h"

namespace tavrolo::testing {

using nlohmann::ordered_json;

namespace {
// The JSON library expects UTF-8 in its strings; by default dump() throws on bytes that are not.
std::string utf8(const QString &text)
{
    return text.toStdString();
}

// dump() without an indent gives a single line and escapes line breaks inside strings, so a
// payload cannot break up its event. The empty line after it is what ends a server-sent event.
QByteArray dataLine(const ordered_json &data)
{
    return "data: " + QByteArray::fromStdString(data.dump()) + "\n\n";
}
} // namespace

OpenAiStreamBuilder &OpenAiStreamBuilder::chunk(const ordered_json &chunk)
{
    m_bytes += dataLine(chunk);
    return *this;
}

// The extra brace level makes "choices" an array of one object: text("Hi") sends
// {"choices":[{"index":0,"delta":{"content":"Hi"}}]}.
OpenAiStreamBuilder &OpenAiStreamBuilder::text(const QString &piece)
{
    return chunk({{"choices", {{{"index", 0}, {"delta", {{"content", utf8(piece)}}}}}}});
}

OpenAiStreamBuilder &OpenAiStreamBuilder::reasoning(const QString &piece)
{
    return chunk({{"choices", {{{"index", 0}, {"delta", {{"reasoning_content", utf8(piece)}}}}}}});
}

OpenAiStreamBuilder &OpenAiStreamBuilder::toolCall(int index,
                                                   const std::optional<QString> &id,
                                                   const std::optional<QString> &name,
                                                   const std::optional<QString> &arguments)
{
    ordered_json call{{"index", index}};
    if (id)
        call["id"] = utf8(*id);
    // Starts as an explicit empty object, since a default JSON value is null and "function" would
    // be sent as null when neither name nor arguments is given. To stream one call in parts,
    // repeat the index: toolCall(0, "c1", "f", {}) and then toolCall(0, {}, {}, "{}") sends the
    // arguments without id or name.
    ordered_json function = ordered_json::object();
    if (name)
        function["name"] = utf8(*name);
    if (arguments)
        function["arguments"] = utf8(*arguments);
    call["function"] = function;
    return chunk(
        {{"choices", {{{"index", 0}, {"delta", {{"tool_calls", ordered_json::array({call})}}}}}}});
}

// The total is sent as given and not computed, so a test may pass one that differs from the sum.
OpenAiStreamBuilder &OpenAiStreamBuilder::usage(int prompt, int completion, int total)
{
    return chunk({{"choices", ordered_json::array()},
                  {"usage",
                   {{"prompt_tokens", prompt},
                    {"completion_tokens", completion},
                    {"total_tokens", total}}}});
}

OpenAiStreamBuilder &OpenAiStreamBuilder::error(const QString &message)
{
    return chunk({{"error", {{"message", utf8(message)}}}});
}

// Adds one line break only. To close the event the caller adds an empty line, as in line("data:
// x") followed by line("").
OpenAiStreamBuilder &OpenAiStreamBuilder::line(const QByteArray &line)
{
    m_bytes += line + "\n";
    return *this;
}

// The end marker is not JSON, so it is written directly and not through chunk(), which would put
// it in quotes.
OpenAiStreamBuilder &OpenAiStreamBuilder::done()
{
    m_bytes += "data: [DONE]\n\n";
    return *this;
}

AnthropicStreamBuilder &AnthropicStreamBuilder::event(const QByteArray &name,
                                                      const ordered_json &data)
{
    m_bytes += "event: " + name + "\n" + dataLine(data);
    return *this;
}

AnthropicStreamBuilder &AnthropicStreamBuilder::messageStart(int inputTokens)
{
    return event("message_start",
                 {{"type", "message_start"},
                  {"message", {{"usage", {{"input_tokens", inputTokens}, {"output_tokens", 1}}}}}});
}

// Sends a complete block of three events: a start with empty text, the whole text in one delta,
// and the stop. The start stays empty so that a client which joins start and deltas gets the text
// once.
AnthropicStreamBuilder &AnthropicStreamBuilder::textBlock(int index, const QString &text)
{
    event("content_block_start",
          {{"index", index}, {"content_block", {{"type", "text"}, {"text", ""}}}});
    event("content_block_delta",
          {{"index", index}, {"delta", {{"type", "text_delta"}, {"text", utf8(text)}}}});
    return blockStop(index);
}

// Only opens the block. The input starts as an empty object, its JSON text follows through
// inputJson(), and the caller ends it with blockStop() of the same index.
AnthropicStreamBuilder &
AnthropicStreamBuilder::toolUseStart(int index, const QString &id, const QString &name)
{
    ordered_json data{{"type", "content_block_start"}};
    if (index >= 0)
        data["index"] = index;
    data["content_block"] = {{"type", "tool_use"},
                             {"id", utf8(id)},
                             {"name", utf8(name)},
                             {"input", ordered_json::object()}};
    return event("content_block_start", data);
}

AnthropicStreamBuilder &AnthropicStreamBuilder::inputJson(int index, const QString &partialJson)
{
    return event("content_block_delta",
                 {{"index", index},
                  {"delta", {{"type", "input_json_delta"}, {"partial_json", utf8(partialJson)}}}});
}

AnthropicStreamBuilder &AnthropicStreamBuilder::blockStop(int index)
{
    return event("content_block_stop", {{"type", "content_block_stop"}, {"index", index}});
}

// The stop reason is fixed to "end_turn", also after tool-use blocks; a test that needs another
// reason writes the event with event().
AnthropicStreamBuilder &AnthropicStreamBuilder::messageDelta(int outputTokens)
{
    return event("message_delta",
                 {{"type", "message_delta"},
                  {"delta", {{"stop_reason", "end_turn"}}},
                  {"usage", {{"output_tokens", outputTokens}}}});
}

AnthropicStreamBuilder &AnthropicStreamBuilder::error(const QString &message)
{
    return event(
        "error",
        {{"type", "error"}, {"error", {{"type", "overloaded_error"}, {"message", utf8(message)}}}});
}

AnthropicStreamBuilder &AnthropicStreamBuilder::messageStop()
{
    return event("message_stop", {{"type", "message_stop"}});
}

LlmPreset::LlmPreset(FakeHttpServer &server)
    : m_server(server)
{
    // The lambda holds this, so the preset has to outlive the requests the server still answers.
    m_server.setHandler([this](const RecordedRequest &request) { return answer(request); });
}

QString LlmPreset::rootUrl() const
{
    return m_server.baseUrl().toString();
}

void LlmPreset::enqueueStream(const QByteArray &events,
                              int pieceSize,
                              std::chrono::milliseconds interval,
                              BodyFraming framing)
{
    // Pieces are cut by byte count, regardless of content, so a boundary can fall inside a line or
    // a multi-byte character and the client has to join them again. A size of 0 or less sends
    // everything as one piece.
    m_replies.push_back(streamed(pieceSize > 0 ? ScriptedResponse::piecesOf(events, pieceSize)
                                               : std::vector<QByteArray>{events},
                                 interval,
                                 framing));
}

void LlmPreset::enqueueStalledStream(const QByteArray &events)
{
    // Chunked framing announces no length up front, so after the last piece the client cannot tell
    // that nothing more will come.
    ScriptedResponse response =
        streamed({events}, std::chrono::milliseconds(0), BodyFraming::chunked);
    response.stallAfterPieces = true;
    m_replies.push_back(std::move(response));
}

ScriptedResponse LlmPreset::streamed(std::vector<QByteArray> pieces,
                                     std::chrono::milliseconds interval,
                                     BodyFraming framing)
{
    ScriptedResponse response;
    response.headers = {{"Content-Type", "text/event-stream"}, {"Cache-Control", "no-cache"}};
    response.bodyPieces = std::move(pieces);
    response.pieceInterval = interval;
    response.framing = framing;
    return response;
}

void LlmPreset::enqueue(ScriptedResponse response)
{
    m_replies.push_back(std::move(response));
}

ordered_json LlmPreset::requestBody(std::size_t n) const
{
    const QByteArray &body = m_server.requests().at(n).body;
    // With exceptions turned off, a body that is not JSON gives a discarded value (is_discarded())
    // instead of throwing. The index n counts in the server's own request list, not only the
    // requests that took a reply.
    return ordered_json::parse(body.constData(), body.constData() + body.size(), nullptr, false);
}

ScriptedResponse LlmPreset::answer(const RecordedRequest &request)
{
    const QString path = request.path();
    // Only the end of the path counts, so a base URL with a further prefix works too. Both wire
    // formats draw from the same queue: the next reply goes to whichever endpoint is called first,
    // and the test must queue bytes of the matching format.
    const bool served = path.endsWith(QLatin1String("/chat/completions"))
                        || path.endsWith(QLatin1String("/v1/messages"));
    // A request to another path gets the 404 without using up a queued reply.
    if (!served || m_replies.empty())
        return ScriptedResponse::json(404, R"({"error":{"message":"not scripted"}})");
    ScriptedResponse next = std::move(m_replies.front());
    m_replies.pop_front();
    return next;
}

} // namespace tavrolo::testing
