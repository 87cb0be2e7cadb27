#pragma once

#include "agent_core/agent_seams.h"
#include "agent_core/llm_provider.h"
#include "agent_core/query_classifier.h"
#include "agent_core/tool_host.h"
#include "runtime/clock.h"
#include "runtime/one_shot.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <set>

namespace tavrolo::agent_core::internal {

using ToolResultShot = runtime::OneShot<nlohmann::ordered_json>;

enum class TurnPhase { selectingTool, retryingTool, reportingFailure };

/// What one turn keeps between its steps. Shared by the turn's coroutines, so none of them
/// holds a reference into another's frame across a suspension.
struct TurnContext
{
    QString userMessage;
    QString responseId;
    std::vector<LLMMessage> messages;
    std::vector<LLMToolDefinition> advertised;
    std::map<QString, nlohmann::ordered_json> schemas;
    TurnPhase phase = TurnPhase::selectingTool;
    int repairAttempts = 0;
    int failedBatches = 0;
    bool widgetGuardUsed = false;
    // Set by Stop: the turn announces no further call and starts no further step.
    bool stopped = false;
    // Set when a tool batch answered the user itself.
    bool answeredDirectly = false;
    // Set when an approved confirmation's calls ran and the step loop continues the turn.
    bool resumeAfterConfirmation = false;
    // While the calls of an approved confirmation run: the ids of those the user was asked
    // about, whose instructions say so, so the chat does not ask a second time.
    std::set<QString> approvedCallIds;

    void recordToolBatch(bool anyFailed, bool anySucceeded)
    {
        if (!anyFailed) {
            phase = TurnPhase::selectingTool;
            return;
        }
        ++failedBatches;
        if (failedBatches == 1)
            phase = TurnPhase::retryingTool;
        else
            phase = anySucceeded ? TurnPhase::selectingTool : TurnPhase::reportingFailure;
    }
};

/// A turn stopped for the user's approval, kept under the confirmation id until the answer.
struct StashedConfirmation
{
    QString userMessage;
    std::vector<LLMMessage> messages;
    std::vector<LLMToolCall> calls;
    std::vector<LLMToolDefinition> advertised;
    // The input schema of every loaded tool, as the stopped turn validated against.
    std::map<QString, nlohmann::ordered_json> schemas;
    // The calls the request asked about; the others of the batch are not approved by it.
    std::set<QString> coveredCallIds;
};

/// What a loop owns for its lifetime. Held by shared pointer by every turn, so a turn that
/// outlives its loop object still finds it.
struct LoopState
{
    std::shared_ptr<LLMProvider> provider;
    std::shared_ptr<LocalAgentToolHost> host;
    std::shared_ptr<runtime::Clock> clock;
    LocalAgentSeams seams;
    int contextSize = 16384;
    bool workaroundsOn = true;
    LocalQueryClassifier classifier;
    std::map<QString, std::shared_ptr<ToolResultShot>> pendingToolResults;
    std::map<QString, StashedConfirmation> stashedConfirmations;
    std::weak_ptr<TurnContext> currentTurn;
};

} // namespace tavrolo::agent_core::internal
