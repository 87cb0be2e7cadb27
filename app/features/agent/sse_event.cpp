/*
 * Turns the events of a chat turn into log text and the user's confirmation answer into JSON. The
 * enum names come from constant tables, one per enum, which the functions here look up.
 * SSEEvent::toString joins its parts in a fixed order and leaves nothing out when a value is
 * absent: orNull and planStepsText put "null" in its place.
 */
#include "features/agent/sse_event.h"

#include "common/enum_names.h"
#include "common/json_array_of.h"
#include "common/json_text.h"

#include <array>

namespace tavrolo::agent {

namespace {

using common::EnumName;
using common::EnumNames;

// A new enumerator needs a row here and a larger count; an eleventh row alone does not compile.
constexpr std::array<EnumName<SSEEventType>, 10> eventTypeRows{{
    {SSEEventType::assistantMessageStart, "assistantMessageStart"},
    {SSEEventType::assistantTextDelta, "assistantTextDelta"},
    {SSEEventType::assistantMessageDone, "assistantMessageDone"},
    {SSEEventType::thinking, "thinking"},
    {SSEEventType::toolInstruction, "toolInstruction"},
    {SSEEventType::done, "done"},
    {SSEEventType::error, "error"},
    {SSEEventType::confirmationRequest, "confirmationRequest"},
    {SSEEventType::toolStarted, "toolStarted"},
    {SSEEventType::toolFinished, "toolFinished"},
}};

constexpr EnumNames<SSEEventType> sseEventTypeNames{"SSEEventType", eventTypeRows};

constexpr std::array<EnumName<agent_chat::ThinkingType>, 5> thinkingTypeRows{{
    {agent_chat::ThinkingType::classification, "classification"},
    {agent_chat::ThinkingType::promptBuilding, "promptBuilding"},
    {agent_chat::ThinkingType::modelSelection, "modelSelection"},
    {agent_chat::ThinkingType::agentStep, "agentStep"},
    {agent_chat::ThinkingType::reasoning, "reasoning"},
}};

constexpr EnumNames<agent_chat::ThinkingType> thinkingTypeNames{"ThinkingType", thinkingTypeRows};

QString orNull(const std::optional<QString> &text)
{
    return text ? *text : QStringLiteral("null");
}

QString planStepsText(const std::optional<std::vector<agent_chat::PlanStep>> &steps)
{
    // Only an absent list gives "null"; an empty one still goes through the JSON conversion.
    if (!steps)
        return QStringLiteral("null");
    return common::jsonValueText(common::jsonArrayOf<Json>(*steps, &agent_chat::PlanStep::toJson));
}

} // namespace

QString toString(SSEEventType type)
{
    return sseEventTypeNames.fullNameOf(type);
}

QString SSEEvent::toString() const
{
    // The namespace qualifier is needed: inside the member function a plain toString would find
    // only the member, which takes no argument. The arguments, data, confirmationRequest and
    // toolResult do not appear in the text.
    return QStringLiteral("SSEEvent(type: ") + agent::toString(type) + QStringLiteral(", message: ")
           + orNull(message) + QStringLiteral(", delta: ") + orNull(delta)
           + QStringLiteral(", tool: ") + orNull(tool) + QStringLiteral(", toolCallId: ")
           + orNull(toolCallId) + QStringLiteral(", thinkingType: ")
           + (thinkingType ? thinkingTypeNames.fullNameOf(*thinkingType) : QStringLiteral("null"))
           + QStringLiteral(", planSteps: ") + planStepsText(planSteps) + u')';
}

Json ConfirmationResponsePayload::toJson() const
{
    // Two pairs that each begin with a string make a JSON object here, not an array of arrays.
    return {{"confirmationId", confirmationId.toStdString()}, {"optionId", optionId.toStdString()}};
}

} // namespace tavrolo::agent
