#pragma once

#include "features/agent/llm/stream_parser.h"

#include <optional>

namespace tavrolo::agent_llm {

/// The server-sent events of an Anthropic messages stream: "event: " names, each followed by
/// its "data: " JSON, up to "message_stop".
class AnthropicStreamParser final : public StreamParser
{
public:
    explicit AnthropicStreamParser(QString model);

    void finishAtEnd(std::vector<agent_core::LLMStreamEvent> &events) override;

protected:
    void handleLine(QByteArrayView line, std::vector<agent_core::LLMStreamEvent> &events) override;

private:
    void handlePayload(const nlohmann::ordered_json &payload,
                       std::vector<agent_core::LLMStreamEvent> &events);
    void handleDelta(const nlohmann::ordered_json &payload,
                     std::vector<agent_core::LLMStreamEvent> &events);
    void finish(std::vector<agent_core::LLMStreamEvent> &events);

    QString m_model;
    ToolCallBuffers m_calls;
    std::optional<QString> m_event;
    std::optional<agent_core::LLMUsage> m_usage;
};

/// "input_tokens" and "output_tokens" of a usage object, with their sum when both are there.
[[nodiscard]] std::optional<agent_core::LLMUsage>
parseAnthropicUsage(const nlohmann::ordered_json *usage);

/// The counts of a later usage report over those of an earlier one: the prompt count stays,
/// the others are the later ones where it has them; a total the later one lacks is summed.
[[nodiscard]] std::optional<agent_core::LLMUsage>
mergeAnthropicUsage(const std::optional<agent_core::LLMUsage> &earlier,
                    const std::optional<agent_core::LLMUsage> &later);

} // namespace tavrolo::agent_llm
