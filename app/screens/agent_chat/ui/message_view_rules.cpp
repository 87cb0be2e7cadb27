/*
 * Turns a message and a few flags into display decisions, with no state kept between calls. The
 * answers rest largely on two groups of statuses, ended and waiting, and no status is in both. The
 * status also settles whether text, thinking step and retry are offered.
 */
#include "screens/agent_chat/ui/message_view_rules.h"

namespace tavrolo::agent_chat {

namespace {

bool hasEnded(AgentMessageStatus status)
{
    using S = AgentMessageStatus;
    return status == S::sent || status == S::completed || status == S::failed
           || status == S::cancelled;
}

bool isWaiting(AgentMessageStatus status)
{
    using S = AgentMessageStatus;
    return status == S::sending || status == S::processing || status == S::streaming
           || status == S::toolProgress;
}

} // namespace

std::vector<MessageContentBlock> chronologicalBlocks(const AgentMessage &message)
{
    std::vector<MessageContentBlock> blocks;
    // Counts only the results that are listed: for "message", a, b the blocks get a = 0 and b = 1.
    int index = 0;
    for (const AgentToolResult &result : message.toolResults) {
        // The "message" tool speaks through the answer's text; its result is not a step.
        if (result.toolName == QLatin1String("message"))
            continue;
        blocks.emplace_back(ToolResultBlock{result, index++});
    }
    // Only the newest thinking step is shown, and it gives way once plan steps exist or the
    // message has ended.
    if (!message.thinkingSteps.empty() && message.planSteps.empty() && !hasEnded(message.status))
        blocks.emplace_back(ThinkingStepBlock{message.thinkingSteps.back()});
    // The plain content stands in only when there are no content blocks.
    if (message.assistantContentBlocks.empty() && !message.content.isEmpty()
        && message.status != AgentMessageStatus::toolProgress) {
        blocks.emplace_back(TextContentBlock{message.content, message.timestamp});
    }
    sortForDisplay(blocks);
    return blocks;
}

bool showsThinkingDots(const AgentMessage &message, bool bodyHasContent)
{
    return !bodyHasContent && message.content.isEmpty() && isWaiting(message.status);
}

QString processingTimeText(std::chrono::microseconds processingTime)
{
    // The cast truncates, so 999,900 µs still reads "999ms" and 1,000,000 µs reads "1.0s".
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(processingTime).count();
    if (ms <= 999)
        return QStringLiteral("Processed in ") + QString::number(ms) + QStringLiteral("ms");
    return QStringLiteral("Processed in ") + QString::number(double(ms) / 1000.0, 'f', 1)
           + QStringLiteral("s");
}

bool isMessageStreaming(const AgentMessage &message)
{
    return message.isStreaming || message.status == AgentMessageStatus::streaming;
}

MessageActions messageActions(const AgentMessage &message, bool retryOffered, bool deleteOffered)
{
    if (message.type == AgentMessageType::system)
        return {};
    const bool user = message.type == AgentMessageType::user;
    // Retry needs a user message or a failed one; delete is for user messages alone.
    return {.row = true,
            .copy = true,
            .retry = retryOffered && (user || message.status == AgentMessageStatus::failed),
            .remove = deleteOffered && user};
}

} // namespace tavrolo::agent_chat
