#pragma once

#include "features/agent/llm/stream_parser.h"

#include <optional>

namespace tavrolo::agent_llm {

/// The server-sent events of an OpenAI chat-completions stream: "data: " lines of JSON chunks
/// up to "data: [DONE]".
class OpenAiStreamParser final : public StreamParser
{
public:
    explicit OpenAiStreamParser(QString model);

    void finishAtEnd(std::vector<agent_core::LLMStreamEvent> &events) override;

protected:
    void handleLine(QByteArrayView line, std::vector<agent_core::LLMStreamEvent> &events) override;

private:
    void handleChunk(const nlohmann::ordered_json &chunk,
                     QByteArrayView payload,
                     std::vector<agent_core::LLMStreamEvent> &events);
    void handleToolCalls(const nlohmann::ordered_json &calls,
                         std::vector<agent_core::LLMStreamEvent> &events);
    void logEmptyDelta(const nlohmann::ordered_json &delta, QByteArrayView payload);
    void finish(bool withUsage, std::vector<agent_core::LLMStreamEvent> &events);
    [[nodiscard]] QString counters() const;

    QString m_model;
    ToolCallBuffers m_calls;
    /// The usage object of the latest chunk that had one.
    std::optional<nlohmann::ordered_json> m_latestUsage;
    QString m_lastFinishReason;
    int m_dataChunks = 0;
    int m_contentDeltas = 0;
    int m_toolCallDeltas = 0;
    int m_emptyDeltas = 0;
};

/// The three counts of a chunk's "usage" object; none when one is there but not an integer.
[[nodiscard]] std::optional<agent_core::LLMUsage>
parseOpenAiUsage(const nlohmann::ordered_json &usage);

} // namespace tavrolo::agent_llm
