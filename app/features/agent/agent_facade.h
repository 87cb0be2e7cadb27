#pragma once

#include "features/agent/agent.h"
#include "features/agent/turn_context.h"
#include "runtime/runtime_fwd.h"

#include <QObject>

#include <functional>
#include <memory>

namespace tavrolo::agent_core {
class LocalAgentLoop;
}

namespace tavrolo::agent {

class MCP;
class OwnerScopedToolOverrides;

namespace internal {
struct AgentFacadeState;
}

/// What the facade is made of; the registry, overrides and context are shared, not owned.
struct AgentFacadeParts
{
    std::shared_ptr<MCP> mcp;
    /// The provider of the first loop (the not-ready one until the settings are read).
    std::shared_ptr<agent_core::LLMProvider> provider;
    /// The chats' and editors' overrides; none runs only the registered tools.
    std::shared_ptr<OwnerScopedToolOverrides> toolOverrides{};
    /// None tells every turn of no data.
    TurnContextSource turnContext{};
    /// The clock of the loop's wait for tool results; the process clock when absent.
    std::shared_ptr<runtime::Clock> clock{};
    /// Ends the tool work a stopped turn leaves running outside the loop (code runs).
    std::function<void()> stopRunningTools{};
};

/// The assistant's facade over the turn loop: one per process, registered under Agent. Owns
/// the current loop and replaces it on every provider change, and runs the tool calls the loop
/// announces once the turn's ApprovalAsker allows them; everything on the GUI thread.
class AgentFacade final : public QObject, public Agent
{
    Q_OBJECT

public:
    static constexpr int defaultContextSize = 8192;

    explicit AgentFacade(AgentFacadeParts parts, QObject *parent = nullptr);
    ~AgentFacade() override;

    QCoro::AsyncGenerator<SSEEvent> runTurn(std::optional<ConfirmationResponsePayload> confirmation,
                                            agent_chat::AgentConversation conversation,
                                            ChatHistory history,
                                            QString message,
                                            std::shared_ptr<ApprovalAsker> approvals) override;
    void cancel() override;
    void updateProvider(std::shared_ptr<agent_core::LLMProvider> provider,
                        ProviderOptions options = {}) override;

    /// The context size the current loop was built with.
    [[nodiscard]] int loopContextSize() const { return m_loopContextSize; }

    /// The conversation of the latest turn; none before the first.
    [[nodiscard]] std::optional<QString> activeConversationId() const;

private:
    void buildLoop(std::shared_ptr<agent_core::LLMProvider> provider);

    AgentFacadeParts m_parts;
    // Shared with running turns and tool calls, which may outlive the facade.
    std::shared_ptr<internal::AgentFacadeState> m_state;
    std::optional<int> m_contextSize;
    std::shared_ptr<agent_core::PromptSource> m_promptBuilder;
    std::shared_ptr<agent_core::ConfirmationGate> m_confirmationManager;
    int m_loopContextSize = defaultContextSize;
};

} // namespace tavrolo::agent
