/*
 * Translates between the turn loop's types and the chat's. Events go from loop to chat: the type
 * is looked up in a table, then a switch copies only the fields that type uses. Confirmations pass
 * both ways, the request towards the chat and the answer back to the loop, and an absent one stays
 * absent.
 */
#include "features/agent/agent_event_adapter.h"

namespace tavrolo::agent {

namespace {

using agent_core::AgentEventType;

// Pairs a loop event type with the chat type it becomes. The lookup takes the first match, so a
// second row for the same loop type would have no effect.
struct EventRow
{
    AgentEventType loopType;
    SSEEventType chatType;
};

// Every loop event the chat hears of; the loop's own status notes are never forwarded.
constexpr EventRow eventRows[] = {
    {AgentEventType::assistantMessageStart, SSEEventType::assistantMessageStart},
    {AgentEventType::assistantTextDelta, SSEEventType::assistantTextDelta},
    {AgentEventType::assistantMessageDone, SSEEventType::assistantMessageDone},
    {AgentEventType::schemaValidation, SSEEventType::thinking},
    {AgentEventType::toolInstruction, SSEEventType::toolInstruction},
    {AgentEventType::done, SSEEventType::done},
    {AgentEventType::error, SSEEventType::error},
    {AgentEventType::confirmationRequest, SSEEventType::confirmationRequest},
};

SSEEventType chatTypeOf(AgentEventType type)
{
    for (const EventRow &row : eventRows) {
        if (row.loopType == type)
            return row.chatType;
    }
    // The loop never emits a status note; a thinking step is the harmless reading of one.
    return SSEEventType::thinking;
}

} // namespace

SSEEvent agentEventToSse(const agent_core::AgentEvent &event)
{
    SSEEvent sse{.type = chatTypeOf(event.type)};
    // There is no default branch, so a compiler that checks switches over enums can point out a
    // new event type here. Fields not copied stay unset in the chat's event.
    switch (event.type) {
    case AgentEventType::assistantTextDelta:
        sse.delta = event.delta;
        break;
    case AgentEventType::schemaValidation:
    // This type has no table row, so its event is already typed as thinking by the fallback; its
    // text is kept all the same.
    case AgentEventType::status:
        sse.message = event.message;
        break;
    case AgentEventType::toolInstruction:
        sse.message = event.message;
        sse.toolCallId = event.toolCallId;
        sse.tool = event.tool;
        sse.arguments = event.arguments;
        // {"confirmed": true}: the confirmation gate already asked the user.
        sse.data = event.data;
        break;
    case AgentEventType::error:
        sse.message = event.message;
        sse.data = event.data;
        break;
    case AgentEventType::confirmationRequest:
        sse.confirmationRequest = mapConfirmation(event.confirmation);
        break;
    case AgentEventType::assistantMessageStart:
    case AgentEventType::assistantMessageDone:
    case AgentEventType::done:
        break;
    }
    return sse;
}

std::optional<agent_chat::ConfirmationRequestData>
mapConfirmation(const std::optional<agent_core::ConfirmationRequestData> &request)
{
    if (!request)
        return std::nullopt;
    agent_chat::ConfirmationRequestData mapped;
    mapped.confirmationId = request->confirmationId;
    // An empty purpose stays unset, so the chat sees no purpose rather than a blank one.
    if (!request->purpose.isEmpty())
        mapped.confirmationPurpose = request->purpose;
    mapped.confirmationPrompt = request->message;
    for (const agent_core::ConfirmationOption &option : request->options)
        mapped.confirmationOptions.push_back({option.id, option.label, option.description});
    mapped.selectedOptionId = std::nullopt;
    mapped.status = agent_chat::ConfirmationRequestStatus::pending;
    return mapped;
}

std::optional<agent_core::ConfirmationResponsePayload>
coreConfirmationResponse(const std::optional<ConfirmationResponsePayload> &payload)
{
    if (!payload)
        return std::nullopt;
    return agent_core::ConfirmationResponsePayload{payload->confirmationId, payload->optionId};
}

} // namespace tavrolo::agent
