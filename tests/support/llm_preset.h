#pragma once

#include "support/fake_http_server.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <chrono>
#include <deque>

namespace tavrolo::testing {

/// The server-sent events of an OpenAI chat-completions stream.
class OpenAiStreamBuilder
{
public:
    OpenAiStreamBuilder &text(const QString &piece);
    OpenAiStreamBuilder &reasoning(const QString &piece);
    /// A tool-call piece; id and name only where given.
    OpenAiStreamBuilder &toolCall(int index,
                                  const std::optional<QString> &id,
                                  const std::optional<QString> &name,
                                  const std::optional<QString> &arguments);
    /// A usage-only chunk (empty "choices").
    OpenAiStreamBuilder &usage(int prompt, int completion, int total);
    /// A chunk whose "error" is {"message": message}.
    OpenAiStreamBuilder &error(const QString &message);
    /// One data line as written.
    OpenAiStreamBuilder &line(const QByteArray &line);
    OpenAiStreamBuilder &done();

    [[nodiscard]] QByteArray bytes() const { return m_bytes; }

private:
    OpenAiStreamBuilder &chunk(const nlohmann::ordered_json &chunk);

    QByteArray m_bytes;
};

/// The server-sent events of an Anthropic messages stream.
class AnthropicStreamBuilder
{
public:
    AnthropicStreamBuilder &messageStart(int inputTokens);
    AnthropicStreamBuilder &textBlock(int index, const QString &text);
    /// "content_block_start" of a tool-use block; without index when index < 0.
    AnthropicStreamBuilder &toolUseStart(int index, const QString &id, const QString &name);
    AnthropicStreamBuilder &inputJson(int index, const QString &partialJson);
    AnthropicStreamBuilder &blockStop(int index);
    AnthropicStreamBuilder &messageDelta(int outputTokens);
    AnthropicStreamBuilder &error(const QString &message);
    AnthropicStreamBuilder &messageStop();
    /// One event with its data as written.
    AnthropicStreamBuilder &event(const QByteArray &name, const nlohmann::ordered_json &data);

    [[nodiscard]] QByteArray bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

/// A language-model service on a FakeHttpServer: "/v1/chat/completions" (OpenAI wire) and
/// "/v1/messages" (Anthropic wire) answer the queued replies in order, then 404.
class LlmPreset
{
public:
    explicit LlmPreset(FakeHttpServer &server);

    /// The server root ("http://127.0.0.1:P").
    [[nodiscard]] QString rootUrl() const;

    /// Queues a streamed answer: the events in pieces of pieceSize bytes (0: one piece).
    void enqueueStream(const QByteArray &events,
                       int pieceSize = 0,
                       std::chrono::milliseconds interval = std::chrono::milliseconds(0),
                       BodyFraming framing = BodyFraming::chunked);
    /// Queues a streamed answer that sends the events, chunked, and then falls silent with its
    /// connection open: only an abort or a time-out ends it.
    void enqueueStalledStream(const QByteArray &events);
    void enqueue(ScriptedResponse response);

    /// The JSON body of the n-th request to the service.
    [[nodiscard]] nlohmann::ordered_json requestBody(std::size_t n) const;

private:
    static ScriptedResponse streamed(std::vector<QByteArray> pieces,
                                     std::chrono::milliseconds interval,
                                     BodyFraming framing);
    ScriptedResponse answer(const RecordedRequest &request);

    FakeHttpServer &m_server;
    std::deque<ScriptedResponse> m_replies;
};

} // namespace tavrolo::testing
