#pragma once

#include "agent_core/llm_provider.h"
#include "common/result.h"
#include "features/agent/llm/sse_line_reader.h"

#include <QByteArrayView>
#include <QString>

#include <nlohmann/json.hpp>

#include <vector>

namespace tavrolo::agent_llm {

/// Turns a provider's server-sent events into provider stream events, piece by piece: the
/// pieces are cut into lines, and each trimmed line that is not empty goes to the wire's own
/// handling until the answer says it is complete. Errors are thrown; the events a piece gave
/// before its error stay in `events`.
class StreamParser
{
public:
    virtual ~StreamParser() = default;

    void feed(QByteArrayView piece, std::vector<agent_core::LLMStreamEvent> &events);

    /// The answer said it is complete; nothing more is read.
    [[nodiscard]] bool finished() const { return m_finished; }

    /// The response ended without saying so.
    virtual void finishAtEnd(std::vector<agent_core::LLMStreamEvent> &events) = 0;

protected:
    /// One trimmed line, valid UTF-8 and not empty.
    virtual void handleLine(QByteArrayView line,
                            std::vector<agent_core::LLMStreamEvent> &events) = 0;

    void markFinished() { m_finished = true; }

private:
    SseLineReader m_lines;
    bool m_finished = false;
};

/// One tool call being streamed.
struct ToolCallBuffer
{
    int index = 0;
    QString id;
    QString name;
    QString arguments;
};

/// The tool calls of one answer by index, in the order their indexes first appeared; a
/// replaced call keeps its index's first place.
class ToolCallBuffers final
{
public:
    [[nodiscard]] ToolCallBuffer *find(int index);
    /// Stores a fresh buffer under the index, replacing any there.
    void start(int index, QString id, QString name);

    [[nodiscard]] std::size_t size() const { return m_buffers.size(); }

    /// One end event per call, in their order.
    void endAll(std::vector<agent_core::LLMStreamEvent> &events) const;

private:
    std::vector<ToolCallBuffer> m_buffers;
};

/// "Model provider error (<model>): <what the server said>", from an error value a server put
/// into its stream (a text, or an object with "message", "detail", "error" or "type").
[[nodiscard]] QString describeProviderError(const QString &model,
                                            const nlohmann::ordered_json &error);

/// The JSON object of a "data: " line's payload, or why it is none; payloads beyond a
/// megabyte are refused unread.
[[nodiscard]] common::Result<nlohmann::ordered_json, QString> parseChunk(QByteArrayView payload);

/// The text of a log line's payload: at most limit characters, then "...".
[[nodiscard]] QString cutForLog(const QString &text, qsizetype limit);

} // namespace tavrolo::agent_llm
