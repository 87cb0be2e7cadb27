#pragma once

#include "features/agent_chat/agent_attachment.h"
#include "features/agent_chat/chat_content_blocks.h"
#include "features/agent_chat/chat_message.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavrolo::agent_chat {

// The decisions of the message parts, apart from their painting, so each reads as one rule.

/// The one-line text of an attachment: its date line for sessions, nights, days and planned
/// sessions, its display name otherwise.
[[nodiscard]] QString attachmentPreviewText(const AgentAttachment &attachment);

/// The title a thinking step card shows; empty means the card is not shown.
[[nodiscard]] QString thinkingStepTitle(const ThinkingStep &step);

/// How high dot `index` (0..2) of the thinking dots stands at animation value v (0..1): 0 at
/// rest, 1 at its top.
[[nodiscard]] double thinkingDotPulse(int index, double value);

/// Where the light band's gradient starts and ends at animation value t, as fractions of the
/// label's width (0 its left edge, 1 its right edge).
struct WaveBand
{
    double start;
    double end;
};

[[nodiscard]] WaveBand waveBandAt(double value);

/// What the running-tool line says.
struct ToolProgressText
{
    QString text;
    /// The second line; empty when there is none.
    QString message;
    bool waitingForResponse = false;
};

[[nodiscard]] ToolProgressText toolProgressText(const std::optional<QString> &toolName,
                                                const std::optional<QString> &toolMessage);

/// "Reading results · " and the tool's name, or "Reading results" without one.
[[nodiscard]] QString interpretingLabel(const std::optional<QString> &toolName);

// Tool results.
[[nodiscard]] QString truncateSummary(const QString &text);
[[nodiscard]] QString pluralizeCount(long long count, const QString &noun);
[[nodiscard]] std::optional<QString> countSummary(const Json &value);
[[nodiscard]] bool isGenericToolMessage(const QString &text);
[[nodiscard]] std::optional<QString> toolResultSummary(const AgentToolResult &result);
[[nodiscard]] bool isQueryTool(const QString &toolName);
[[nodiscard]] bool isSqlTool(const QString &toolName);
/// The number of validation warnings a query tool's metadata reports.
[[nodiscard]] int validationWarningCount(const AgentToolResult &result);
/// The JSON text of a value for the details: text as it is, anything else indented by two.
[[nodiscard]] QString formatJsonData(const Json &value);
/// Details texts longer than this are cut, so a huge result cannot stall the panel.
inline constexpr qsizetype toolDetailsTextCap = 200 * 1024;
[[nodiscard]] QString capDetailsText(const QString &text);
[[nodiscard]] bool argumentsAndResultIdentical(const AgentToolResult &result);

// Confirmations.
[[nodiscard]] bool isSecondaryOption(const ConfirmationOption &option);
[[nodiscard]] bool optionsEnabled(ConfirmationRequestStatus status);
/// The line above the options; empty when none.
[[nodiscard]] QString confirmationStatusLine(ConfirmationRequestStatus status);
[[nodiscard]] bool stackOptions(int optionCount, int windowWidth);

// The plan header.
struct PlanProgress
{
    int completed = 0;
    int running = 0;
    int waiting = 0;
    int total = 0;

    [[nodiscard]] bool isComplete() const { return total > 0 && completed == total; }
};

[[nodiscard]] PlanProgress planProgress(const std::vector<PlanStep> &steps);
/// "1/3 steps".
[[nodiscard]] QString planCountText(const PlanProgress &progress);
/// "1 task done", "2 tasks done".
[[nodiscard]] QString tasksDoneText(int completed);
[[nodiscard]] QString planTitle();

} // namespace tavrolo::agent_chat
