/*
 * Holds the rules that decide what the parts of a chat message say and how they behave: titles,
 * tool summaries, detail text, confirmation options, plan progress and two animation curves. The
 * functions keep no changing state and draw nothing; they turn records or numbers into text, flags
 * and fractions. The largest chain is toolResultSummary, which picks between the tool's message, a
 * count taken from its JSON result and its error.
 */
#include "screens/agent_chat/ui/message_part_rules.h"

#include "common/json_member.h"
#include "l10n/l10n.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace tavrolo::agent_chat {

QString attachmentPreviewText(const AgentAttachment &attachment)
{
    return std::visit(
        [&](const auto &record) -> QString {
            // Checked at compile time for each attachment kind: a kind with a matching previewText
            // overload uses it, and any other shows the display name. A new overload has to be
            // visible here, or its kind silently falls back to the name.
            if constexpr (requires { previewText(record); })
                return previewText(record);
            else
                return attachment.getDisplayName();
        },
        attachment.kind());
}

QString thinkingStepTitle(const ThinkingStep &step)
{
    struct Title
    {
        const char *key;
        const char16_t *english;
        const char16_t *finnish;
    };

    static constexpr std::array<Title, 10> titles{{
        {"reasoning.getting_started", u"Getting started", u"Aloitetaan"},
        {"reasoning.complex",
         u"Thinking more for a better answer",
         u"Mietitään tarkempaa vastausta"},
        {"reasoning.working", u"Working on your request", u"Käsitellään pyyntöäsi"},
        {"planning.start",
         u"Working on a plan for a better answer",
         u"Laaditaan suunnitelmaa parempaa vastausta varten"},
        {"planning.analyzing", u"Analyzing your question", u"Analysoidaan kysymystäsi"},
        {"planning.tool_call", u"Tweaking the plan", u"Hienosäädetään suunnitelmaa"},
        // A keep-alive step: no card at all.
        {"planning.heartbeat", u"", u""},
        {"planning.validating", u"Validating plan", u"Tarkistetaan suunnitelmaa"},
        {"execution.start", u"Executing plan", u"Suoritetaan suunnitelmaa"},
        {"execution.analyzing", u"Analyzing your request", u"Analysoidaan pyyntöäsi"},
    }};
    // A known key wins over the step's own title, even where its text is empty, as for the
    // heartbeat. An unknown or missing key falls through to step.title.
    if (step.statusKey) {
        for (const Title &title : titles) {
            if (*step.statusKey == QLatin1String(title.key))
                return l10n::L10n::pick(title.english, title.finnish);
        }
    }
    return step.title;
}

double thinkingDotPulse(int index, double value)
{
    // Each dot starts 0.3 after the one before and pulses for 0.4, so neighbours overlap by 0.1.
    // Dot 1 runs from 0.3 to 0.7 and peaks at 0.5 with sin(pi / 2) = 1. Dot 2 ends at 1.0, so a
    // fourth dot would be cut off in a 0..1 cycle.
    const double start = 0.3 * index;
    if (value <= start || value >= start + 0.4)
        return 0.0;
    return std::sin(std::numbers::pi * (value - start) / 0.4);
}

WaveBand waveBandAt(double value)
{
    // The band is placed on a -1..1 axis across the label; mapped here to 0..1.
    const auto toFraction = [](double x) { return (x + 1.0) / 2.0; };
    // The band is always half the label wide. At value 0 it spans -0.075 to 0.425, and at 1 it
    // spans 1.1 to 1.6, past the right end, so results outside 0..1 are normal.
    return {toFraction(2.35 * value - 1.15), toFraction(2.35 * value - 0.15)};
}

ToolProgressText toolProgressText(const std::optional<QString> &toolName,
                                  const std::optional<QString> &toolMessage)
{
    // The match is exact and case-sensitive, and an unset name never equals it. The tool message
    // is dropped in this case.
    if (toolName == QStringLiteral("Waiting for ai response"))
        return {QStringLiteral("Processing response"), {}, true};
    const QString text = toolName && !toolName->isEmpty() ? *toolName : QStringLiteral("Working…");
    return {text, toolMessage.value_or(QString()), false};
}

QString interpretingLabel(const std::optional<QString> &toolName)
{
    if (toolName && !toolName->isEmpty())
        return QStringLiteral("Reading results · ") + *toolName;
    return QStringLiteral("Reading results");
}

QString truncateSummary(const QString &text)
{
    if (text.size() <= 100)
        return text;
    // 99 characters plus the ellipsis keep the result within 100. Trailing spaces go first, so the
    // ellipsis follows a word directly.
    QString head = text.left(99);
    while (!head.isEmpty() && head.back().isSpace())
        head.chop(1);
    return head + QStringLiteral("…");
}

QString pluralizeCount(long long count, const QString &noun)
{
    // The one noun here whose plural isn't formed by adding "s"; another irregular noun needs its
    // own branch.
    if (noun == QStringLiteral("activity"))
        return count == 1 ? QStringLiteral("1 activity")
                          : QStringLiteral("%1 activities").arg(count);
    return QStringLiteral("%1 %2%3").arg(count).arg(noun,
                                                    count == 1 ? QString() : QStringLiteral("s"));
}

std::optional<QString> countSummary(const Json &value)
{
    // A bare array is counted directly, and an empty one gives "0 results" rather than no summary.
    if (value.is_array())
        return pluralizeCount(static_cast<long long>(value.size()), QStringLiteral("result"));
    if (!value.is_object())
        return std::nullopt;
    static const std::array<std::pair<const char *, const char *>, 7> lists{{
        {"rows", "row"},
        {"sessions", "session"},
        {"activities", "activity"},
        {"records", "record"},
        {"results", "result"},
        {"data", "result"},
        {"items", "result"},
    }};
    // The order of this table decides, not the order in the object. With three rows and a count of
    // 50 the summary is "3 rows", because lists are tried before the number fields.
    for (const auto &[key, noun] : lists) {
        const auto found = value.find(key);
        if (found != value.end() && found->is_array())
            return pluralizeCount(static_cast<long long>(found->size()), QString::fromUtf8(noun));
    }
    for (const char *key : {"count", "rowCount", "total", "totalCount"}) {
        const auto *found = common::jsonMember(value, key);
        // A fraction or a number in quotes is passed over, and the next key gets its chance.
        if (!found || !found->is_number_integer())
            continue;
        // is_number_integer holds for signed and unsigned values alike, so the stored kind has to
        // be told apart before reading it.
        const long long count = found->is_number_unsigned()
                                    ? static_cast<long long>(found->get<unsigned long long>())
                                    : found->get<long long>();
        return pluralizeCount(count, QStringLiteral("result"));
    }
    return std::nullopt;
}

// Spots messages that only say a tool ran, such as "Executing query". toolResultSummary passes
// over them in favour of a count.
bool isGenericToolMessage(const QString &text)
{
    const QString lower = text.toLower();
    return lower.startsWith(QStringLiteral("executing"))
           || lower.startsWith(QStringLiteral("executed"));
}

std::optional<QString> toolResultSummary(const AgentToolResult &result)
{
    if (result.success) {
        const QString message = result.messageToUser.value_or(QString()).trimmed();
        if (!message.isEmpty() && !isGenericToolMessage(message))
            return truncateSummary(message);
        // Can still be empty, if the result is neither a list nor an object with a known list or
        // count. A failed call, by contrast, always gets some text.
        return countSummary(result.result);
    }
    const QString error = result.error.value_or(QString()).trimmed();
    if (!error.isEmpty())
        return truncateSummary(error);
    return QStringLiteral("Failed");
}

bool isQueryTool(const QString &toolName)
{
    // A plain substring test that ignores case, as in isSqlTool; a name like "runSqlQuery" passes
    // both.
    return toolName.toLower().contains(QStringLiteral("query"));
}

bool isSqlTool(const QString &toolName)
{
    return toolName.toLower().contains(QStringLiteral("sql"));
}

int validationWarningCount(const AgentToolResult &result)
{
    // Missing or oddly shaped metadata counts as no warnings. The object test comes before the
    // lookup because the metadata may be any JSON value.
    if (!isQueryTool(result.toolName) || !result.metadata || !result.metadata->is_object())
        return 0;
    const auto found = result.metadata->find("validationWarnings");
    if (found == result.metadata->end() || !found->is_array())
        return 0;
    return static_cast<int>(found->size());
}

QString formatJsonData(const Json &value)
{
    if (value.is_null())
        return QStringLiteral("null");
    // Returned without the quotes and escapes that dump would add.
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    // Invalid UTF-8 inside is replaced rather than raised: the panel only shows it.
    return QString::fromStdString(value.dump(2, ' ', false, Json::error_handler_t::replace));
}

QString capDetailsText(const QString &text)
{
    if (text.size() <= toolDetailsTextCap)
        return text;
    // The cap applies to the text taken over; the line break and ellipsis come on top of it.
    return text.left(toolDetailsTextCap) + QStringLiteral("\n…");
}

bool argumentsAndResultIdentical(const AgentToolResult &result)
{
    if (!result.arguments || result.result.is_null())
        return false;
    // Compares the text as shown, not the JSON types, so the number 5 and the string "5" count as
    // identical. Both values are formatted in full, without the cap.
    return formatJsonData(*result.arguments) == formatJsonData(result.result);
}

bool isSecondaryOption(const ConfirmationOption &option)
{
    return option.id.toLower().endsWith(QStringLiteral(".cancel"));
}

bool optionsEnabled(ConfirmationRequestStatus status)
{
    // A failed choice keeps its options enabled so that the user can try again, as the status line
    // suggests.
    return status == ConfirmationRequestStatus::pending
           || status == ConfirmationRequestStatus::failed;
}

QString confirmationStatusLine(ConfirmationRequestStatus status)
{
    switch (status) {
    case ConfirmationRequestStatus::submitting:
        return QStringLiteral("Submitting your choice...");
    case ConfirmationRequestStatus::failed:
        return QStringLiteral("That choice could not be sent. Please try again.");
    default:
        // An empty line means that this status has nothing to tell.
        return {};
    }
}

bool stackOptions(int optionCount, int windowWidth)
{
    // Two options sit side by side from a width of 400 up; at 399, or with a third option, they
    // are stacked.
    return windowWidth < 400 || optionCount > 2;
}

PlanProgress planProgress(const std::vector<PlanStep> &steps)
{
    PlanProgress progress;
    progress.total = static_cast<int>(steps.size());
    for (const PlanStep &step : steps) {
        // There is no default branch, so a new status would count towards the total but towards
        // none of the three groups.
        switch (step.status) {
        case PlanStepStatus::completed:
            ++progress.completed;
            break;
        case PlanStepStatus::inProgress:
            ++progress.running;
            break;
        case PlanStepStatus::pending:
            ++progress.waiting;
            break;
        }
    }
    return progress;
}

QString planCountText(const PlanProgress &progress)
{
    // Two of five completed steps read "2/5 steps". The translated part carries its own leading
    // space.
    return QStringLiteral("%1/%2").arg(progress.completed).arg(progress.total)
           + l10n::L10n::pick(u" steps", u" vaihetta");
}

QString tasksDoneText(int completed)
{
    // Only exactly one uses the singular; zero gives "0 tasks done".
    if (completed == 1)
        return l10n::L10n::pick(u"1 task done", u"1 tehtävä valmiina");
    return QString::number(completed) + l10n::L10n::pick(u" tasks done", u" tehtävää valmiina");
}

QString planTitle()
{
    return l10n::L10n::pick(u"Plan", u"Suunnitelma");
}

} // namespace tavrolo::agent_chat
