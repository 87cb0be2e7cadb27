/*
 * Stands in for a language model provider by answering both kinds of completion with the same
 * AgentStateError.
 */
#include "features/agent/not_ready_provider.h"

#include "agent_core/agent_errors.h"

namespace tavrolo::agent {

const std::shared_ptr<NotReadyProvider> &NotReadyProvider::instance()
{
    static const auto shared = std::make_shared<NotReadyProvider>();
    return shared;
}

QString NotReadyProvider::providerId() const
{
    return QStringLiteral("not-ready");
}

QCoro::AsyncGenerator<agent_core::LLMStreamEvent>
NotReadyProvider::chatCompletion(std::vector<agent_core::LLMMessage>,
                                 agent_core::LLMCompletionOptions,
                                 std::optional<std::vector<agent_core::LLMToolDefinition>>)
{
    // Without a co_yield this is an ordinary function, so the error reaches the caller before
    // there is a generator to iterate.
    throw agent_core::AgentStateError(notReadyMessage);
}

QCoro::Task<agent_core::LLMMessage>
NotReadyProvider::complete(std::vector<agent_core::LLMMessage>,
                           agent_core::LLMCompletionOptions,
                           std::optional<std::vector<agent_core::LLMToolDefinition>>)
{
    throw agent_core::AgentStateError(notReadyMessage);
    // Never reached, but it makes this function a coroutine: the error is kept in the task and
    // raised at co_await. Without it the throw would leave the call itself.
    co_return {};
}

} // namespace tavrolo::agent
