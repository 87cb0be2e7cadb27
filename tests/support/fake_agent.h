#pragma once

#include "features/agent/agent.h"
#include "runtime/one_shot.h"
#include "runtime/service_registry.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::testing {

/// An assistant played from a script: each turn read streams the next scripted turn's events
/// (nothing once the script runs out). Each scripted toolInstruction is followed as the real one
/// follows it (followAnnouncedCall), the approved call answered by answerTool, the refused one
/// recorded; every call is recorded. A turn may hold before one of its events until release()
/// or cancel(), so a test sees the chat while a turn is still running.
class FakeAgent final : public agent::Agent
{
public:
    struct Turn
    {
        std::vector<agent::SSEEvent> events;
        /// The turn waits before the event of this index (events.size(): before its end).
        std::optional<std::size_t> holdBefore{};
    };

    struct TurnCall
    {
        std::optional<agent::ConfirmationResponsePayload> confirmation;
        QString conversationId;
        agent::ChatHistory history;
        QString message;
    };

    struct ToolRun
    {
        agent::ToolMap arguments;
        QString toolCallId;
        QString toolName;
    };

    struct Rejection
    {
        QString toolCallId;
        std::optional<QString> userInstructions;
    };

private:
    struct State
    {
        std::vector<Turn> turns;
        std::size_t nextTurn = 0;
        std::vector<TurnCall> turnCalls;
        std::shared_ptr<runtime::OneShot<bool>> hold;
        bool holding = false;
        bool cancelled = false;
        std::function<agent::ToolExecutionResult(const ToolRun &)> answerTool;
        std::vector<ToolRun> toolRuns;
        std::vector<Rejection> rejections;
    };

    // Declared before the script, which refers into it.
    std::shared_ptr<State> m_state = std::make_shared<State>();

public:
    /// Played one per turn read, in order; a turn read past the script yields nothing.
    std::vector<Turn> &turns = m_state->turns;
    /// The result of a tool call; when unset a success whose result is an empty map.
    std::function<agent::ToolExecutionResult(const ToolRun &)> &answerTool = m_state->answerTool;

    [[nodiscard]] const std::vector<TurnCall> &turnCalls() const { return m_state->turnCalls; }

    [[nodiscard]] const std::vector<ToolRun> &toolRuns() const { return m_state->toolRuns; }

    [[nodiscard]] const std::vector<Rejection> &rejections() const { return m_state->rejections; }

    [[nodiscard]] int cancelCount() const { return m_cancels; }

    [[nodiscard]] int providerUpdates() const { return m_providerUpdates; }

    /// Whether a turn waits at its hold now.
    [[nodiscard]] bool isHolding() const { return m_state->holding; }

    /// Lets a held turn go on.
    void release()
    {
        if (m_state->hold)
            m_state->hold->set(false);
    }

    QCoro::AsyncGenerator<agent::SSEEvent>
    runTurn(std::optional<agent::ConfirmationResponsePayload> confirmation,
            agent_chat::AgentConversation conversation,
            agent::ChatHistory history,
            QString message,
            std::shared_ptr<agent::ApprovalAsker> approvals) override
    {
        return play(
            m_state,
            TurnCall{
                std::move(confirmation), conversation.id(), std::move(history), std::move(message)},
            std::move(approvals));
    }

    void cancel() override
    {
        ++m_cancels;
        m_state->cancelled = true;
        if (m_state->hold)
            m_state->hold->set(true);
    }

    void updateProvider(std::shared_ptr<agent_core::LLMProvider>, agent::ProviderOptions) override
    {
        ++m_providerUpdates;
    }

private:
    static agent::ToolExecutionResult answer(State &state, const ToolRun &run)
    {
        if (state.answerTool)
            return state.answerTool(run);
        agent::ToolExecutionResult result;
        result.toolName = run.toolName;
        result.result = agent::ToolMap::object();
        result.timestamp = common::DateTime::now();
        result.arguments = run.arguments;
        result.toolCallId = run.toolCallId;
        return result;
    }

    static QCoro::Task<agent::ToolExecutionResult> runScripted(std::shared_ptr<State> state,
                                                               ToolRun run)
    {
        state->toolRuns.push_back(run);
        co_return answer(*state, run);
    }

    // The real assistant's handling of an announced call, over the script.
    static agent::AnnouncedCallHandlers scriptedHandlers(const std::shared_ptr<State> &state)
    {
        return {.run =
                    [state](agent::ToolMap arguments, QString id, QString name) {
                        return runScripted(
                            state, ToolRun{std::move(arguments), std::move(id), std::move(name)});
                    },
                .reject =
                    [state](const QString &id, const std::optional<QString> &userInstructions) {
                        state->rejections.push_back({id, userInstructions});
                    }};
    }

    // Holds the shared state, never the fake: the stream may outlive it.
    static QCoro::AsyncGenerator<agent::SSEEvent>
    play(std::shared_ptr<State> state,
         TurnCall call,
         std::shared_ptr<agent::ApprovalAsker> approvals)
    {
        // Like the real turn, nothing happens before the stream is read.
        state->turnCalls.push_back(std::move(call));
        Turn turn;
        if (state->nextTurn < state->turns.size())
            turn = state->turns[state->nextTurn];
        ++state->nextTurn;
        state->cancelled = false;
        const agent::AnnouncedCallHandlers handlers = scriptedHandlers(state);
        for (std::size_t index = 0; index <= turn.events.size(); ++index) {
            if (turn.holdBefore == index) {
                auto hold = std::make_shared<runtime::OneShot<bool>>();
                state->hold = hold;
                state->holding = true;
                co_await runtime::OneShot<bool>::wait(hold);
                state->holding = false;
                state->hold.reset();
            }
            if (state->cancelled || index == turn.events.size())
                co_return;
            agent::SSEEvent event = turn.events[index];
            co_yield event;
            if (event.type != agent::SSEEventType::toolInstruction || !event.toolCallId)
                continue;
            auto steps = agent::followAnnouncedCall(std::move(event), approvals, handlers);
            for (auto step = co_await steps.begin(); step != steps.end(); co_await ++step) {
                agent::SSEEvent stepEvent = *step;
                co_yield stepEvent;
            }
        }
    }

    int m_cancels = 0;
    int m_providerUpdates = 0;
};

/// Registers a fake assistant in the registry (once).
inline void registerFakeAgent(runtime::ServiceRegistry &registry)
{
    if (!registry.isRegistered<agent::Agent>())
        registry.put<agent::Agent>(std::make_shared<FakeAgent>());
}

} // namespace tavrolo::testing
