#pragma once

#include "agent_core/agent_event.h"
#include "agent_core/agent_seams.h"
#include "agent_core/llm_provider.h"
#include "agent_core/tool_host.h"
#include "runtime/clock.h"

#include <QStringList>
#include <qcoro/qcoroasyncgenerator.h>

#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::agent_core {

namespace internal {
struct LoopState;
}

struct LocalAgentLoopOptions
{
    int contextSize = 16384;
    bool enableSmallModelWorkarounds = true;
    bool simplifyToolSchemas = true;
    // The clock of the tool-result wait; the process clock when absent.
    std::shared_ptr<runtime::Clock> clock;
    LocalAgentSeams seams;
};

/// What one chat message asks of the loop.
struct TurnRequest
{
    std::optional<QStringList> integrations;
    // An answer to a confirmation request instead of an ordinary message.
    std::optional<ConfirmationResponsePayload> confirmationResponse;
    std::vector<LLMMessage> history;
    QString userMessage;
    QString responseId;
    QString conversationId;
    std::optional<QStringList> sportTypes;
};

/// The engine of the assistant: one turn streams the model's steps, hands tool calls to the
/// application as toolInstruction events and feeds their results back, until the model answers
/// without a call (at most 30 steps). Main thread only; one turn at a time.
class LocalAgentLoop final
{
public:
    static constexpr int maxSteps = 30;
    static constexpr int maxRepairAttempts = 2;

    LocalAgentLoop(std::shared_ptr<LLMProvider> provider,
                   std::shared_ptr<LocalAgentToolHost> toolHost,
                   LocalAgentLoopOptions options = {});
    ~LocalAgentLoop();
    LocalAgentLoop(const LocalAgentLoop &) = delete;
    LocalAgentLoop &operator=(const LocalAgentLoop &) = delete;

    /// Produces events only while read; a reader that stops ends the provider's stream.
    /// Anything that fails inside becomes the turn's one final error event.
    [[nodiscard]] QCoro::AsyncGenerator<AgentEvent> startTurn(TurnRequest request);

    /// Hands back the result of an announced call; an id the loop is not waiting for is ignored.
    void completeToolResult(const QString &toolCallId, nlohmann::ordered_json result);
    /// Whether the loop still waits for this call: a call answered after the time-out or after
    /// Stop must not run, since the model was already told it failed.
    [[nodiscard]] bool isAwaiting(const QString &toolCallId) const;
    /// Stop: stops the provider, answers every waiting call as cancelled and ends the turn.
    void cancelPending();

private:
    std::shared_ptr<internal::LoopState> m_state;
};

} // namespace tavrolo::agent_core
