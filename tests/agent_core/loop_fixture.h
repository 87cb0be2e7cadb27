/*
 * Drives a LocalAgentLoop with scripted model replies, a manual clock and fake tools, one turn at
 * a time. The constructor hands the loop the same provider and clock objects that the fixture
 * keeps, so a test can reach them while the loop uses them. run() starts a turn and reads it into
 * a transcript; for scripts that announce tool calls, give it the transcript from answeringWith(),
 * which feeds results back to the loop.
 */
#pragma once

#include "agent_core/local_agent_loop.h"
#include "runtime/clock.h"
#include "support/fake_tool_host.h"
#include "support/scripted_llm_provider.h"
#include "turn_reader.h"

#include <memory>

namespace tavrolo::testing {

/// A loop over a scripted provider and a fake clock, with the named tools registered.
struct LoopFixture
{
    std::shared_ptr<ScriptedLlmProvider> provider;
    std::shared_ptr<runtime::ManualClock> clock = std::make_shared<runtime::ManualClock>();
    std::unique_ptr<agent_core::LocalAgentLoop> loop;

    LoopFixture(std::vector<ScriptedLlmProvider::Reply> replies,
                QStringList tools = {},
                bool repeatLast = false,
                agent_core::LocalAgentSeams seams = {},
                bool smallModelWorkarounds = true)
        : provider(std::make_shared<ScriptedLlmProvider>(std::move(replies), repeatLast))
    {
        agent_core::LocalAgentLoopOptions options;
        options.enableSmallModelWorkarounds = smallModelWorkarounds;
        options.clock = clock;
        options.seams = std::move(seams);
        loop = std::make_unique<agent_core::LocalAgentLoop>(
            provider, std::make_shared<FakeToolHost>(std::move(tools)), std::move(options));
    }

    /// Answers every announced call with `result`.
    std::shared_ptr<TurnTranscript> answeringWith(nlohmann::ordered_json result)
    {
        auto transcript = std::make_shared<TurnTranscript>();
        // The handler holds a bare `this` and its own copy of `result`, so the fixture must stay
        // in place and outlive the events sent to this transcript.
        transcript->onEvent = [this, result](const agent_core::AgentEvent &event) {
            if (event.type == agent_core::AgentEventType::toolInstruction)
                loop->completeToolResult(*event.toolCallId, result);
        };
        return transcript;
    }

    std::shared_ptr<TurnTranscript>
    run(const QString &message,
        std::shared_ptr<TurnTranscript> transcript = std::make_shared<TurnTranscript>())
    {
        agent_core::TurnRequest request;
        request.userMessage = message;
        // A second run on the same fixture reuses this response id.
        request.responseId = QStringLiteral("resp-1");
        return runTurn(loop->startTurn(std::move(request)), std::move(transcript));
    }
};

} // namespace tavrolo::testing
