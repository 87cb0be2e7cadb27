#pragma once

#include "agent_core/llm_provider.h"

#include <memory>

namespace tavrolo::agent {

/// What the assistant holds while no usable provider exists: every completion fails at once
/// with "Agent provider not ready".
class NotReadyProvider final : public agent_core::LLMProvider
{
public:
    static constexpr const char *notReadyMessage = "Agent provider not ready";

    /// The one shared instance.
    [[nodiscard]] static const std::shared_ptr<NotReadyProvider> &instance();

    [[nodiscard]] QString providerId() const override;
    /// Throws at the call: no stream is ever made.
    QCoro::AsyncGenerator<agent_core::LLMStreamEvent>
    chatCompletion(std::vector<agent_core::LLMMessage> messages,
                   agent_core::LLMCompletionOptions options,
                   std::optional<std::vector<agent_core::LLMToolDefinition>> tools) override;
    /// Fails when awaited.
    QCoro::Task<agent_core::LLMMessage>
    complete(std::vector<agent_core::LLMMessage> messages,
             agent_core::LLMCompletionOptions options,
             std::optional<std::vector<agent_core::LLMToolDefinition>> tools) override;

    void cancel() override {}

    void dispose() override {}
};

} // namespace tavrolo::agent
