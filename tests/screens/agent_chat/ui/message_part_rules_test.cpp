/*
 * Checks the text and number rules behind the parts of a chat message: tool summaries, JSON
 * details, progress animation, confirmation options and plan counts. The rules are called as plain
 * functions, mostly over tables of cases whose name or value is printed on failure. The tests
 * expect English, which depends on the active language being unset; the last fixture switches it
 * to Finnish and back.
 */
#include "screens/agent_chat/ui/message_part_rules.h"

#include "l10n/l10n.h"

#include <gtest/gtest.h>

#include <numbers>

namespace tavrolo::agent_chat {
namespace {

// Builds a successful call. Its tool name counts as a query tool, which the warning count further
// down depends on.
AgentToolResult succeeded(Json result, std::optional<QString> message = std::nullopt)
{
    AgentToolResult tool;
    tool.toolName = QStringLiteral("tavrolo_query");
    tool.success = true;
    tool.result = std::move(result);
    tool.messageToUser = std::move(message);
    return tool;
}

TEST(ToolResultSummaryTest, CountsWhatCameBackUnlessTheToolSaidSomethingOfItsOwn)
{
    struct Case
    {
        const char *name;
        AgentToolResult result;
        std::optional<QString> summary;
    };

    // The messages "Executed the query" and "executing step" count as generic and give way to a
    // count, whatever their case, while a message of the tool's own wins and is trimmed. Keys such
    // as rows, activities, sessions and records name their unit; items, a count and a bare list
    // are called results. "sessions" beats "data" even where "data" comes first, and a count of
    // 2.5 gives no summary.
    const Case cases[] = {
        {"generic message, rows",
         succeeded(Json::parse(R"({"rows":[1,2,3]})"), "Executed the query"),
         "3 rows"},
        {"generic in lower case",
         succeeded(Json::parse(R"({"rows":[1]})"), "executing step"),
         "1 row"},
        {"list of one", succeeded(Json::parse("[7]")), "1 result"},
        {"count", succeeded(Json::parse(R"({"count":5})")), "5 results"},
        {"activities", succeeded(Json::parse(R"({"activities":[]})")), "0 activities"},
        {"one activity", succeeded(Json::parse(R"({"activities":[1]})")), "1 activity"},
        {"sessions before data",
         succeeded(Json::parse(R"({"data":[1],"sessions":[1,2]})")),
         "2 sessions"},
        {"items", succeeded(Json::parse(R"({"items":[1,2]})")), "2 results"},
        {"a list wins over a count",
         succeeded(Json::parse(R"({"count":9,"records":[1]})")),
         "1 record"},
        {"total count", succeeded(Json::parse(R"({"totalCount":12})")), "12 results"},
        {"real count", succeeded(Json::parse(R"({"count":2.5})")), std::nullopt},
        {"plain text", succeeded(Json("done")), std::nullopt},
        {"own message",
         succeeded(Json::parse(R"({"rows":[1]})"), "  Saved your template "),
         "Saved your template"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(toolResultSummary(c.result), c.summary) << c.name;
}

// The truncation case after the errors is 110 characters long. Its first 99 are 97 letters and two
// spaces, so 97 letters and the ellipsis are left.
TEST(ToolResultSummaryTest, AFailureShowsItsTrimmedErrorCutAtNinetyNineCharacters)
{
    AgentToolResult failed;
    failed.toolName = QStringLiteral("sqlite_query");
    // A missing error and a blank one both fall back to the bare word.
    EXPECT_EQ(toolResultSummary(failed), QStringLiteral("Failed"));
    failed.error = QStringLiteral("   ");
    EXPECT_EQ(toolResultSummary(failed), QStringLiteral("Failed"));

    failed.error = QString(150, QLatin1Char('x'));
    const auto summary = toolResultSummary(failed);
    ASSERT_TRUE(summary);
    // 99 characters and the ellipsis make 100, the same length that passes uncut.
    EXPECT_EQ(*summary, QString(99, QLatin1Char('x')) + QStringLiteral("…"));

    // White space at the cut goes before the ellipsis; exactly 100 characters stay whole.
    EXPECT_EQ(truncateSummary(QString(97, QLatin1Char('a')) + QStringLiteral("  b")
                              + QString(10, QLatin1Char('c'))),
              QString(97, QLatin1Char('a')) + QStringLiteral("…"));
    EXPECT_EQ(truncateSummary(QString(100, QLatin1Char('a'))), QString(100, QLatin1Char('a')));
}

TEST(ToolResultSummaryTest, QueryAndSqlToolsAreKnownByTheirNames)
{
    // The match ignores case. Every SQL tool name tried here is also a query tool, but not the
    // other way round, and "sql" in a name does not make it a query tool.
    EXPECT_TRUE(isQueryTool(QStringLiteral("SQLite_Query")));
    EXPECT_TRUE(isSqlTool(QStringLiteral("SQLite_Query")));
    EXPECT_TRUE(isQueryTool(QStringLiteral("tavrolo_query")));
    EXPECT_FALSE(isSqlTool(QStringLiteral("tavrolo_query")));
    EXPECT_FALSE(isQueryTool(QStringLiteral("run_sql")));

    AgentToolResult warned = succeeded(Json::object());
    warned.metadata = Json::parse(R"({"validationWarnings":["a","b"]})");
    EXPECT_EQ(validationWarningCount(warned), 2);
    // The metadata is unchanged; the new name alone brings the count to 0, because warnings are
    // counted for query tools.
    warned.toolName = QStringLiteral("run_sql");
    EXPECT_EQ(validationWarningCount(warned), 0);
}

TEST(ToolResultSummaryTest, ArgumentsEqualToTheResultAreFoundByTheirJsonText)
{
    AgentToolResult tool = succeeded(Json::parse(R"({"a":1})"));
    // No arguments at all are not taken as equal to a result.
    EXPECT_FALSE(argumentsAndResultIdentical(tool));
    tool.arguments = Json::parse(R"({"a":1})");
    EXPECT_TRUE(argumentsAndResultIdentical(tool));
    tool.arguments = Json::parse(R"({"a":2})");
    EXPECT_FALSE(argumentsAndResultIdentical(tool));
    // A bare string is shown without quotes, null as a word, and an object indented by two spaces.
    EXPECT_EQ(formatJsonData(Json("text")), QStringLiteral("text"));
    EXPECT_EQ(formatJsonData(Json()), QStringLiteral("null"));
    EXPECT_EQ(formatJsonData(Json::parse(R"({"a":1})")), QStringLiteral("{\n  \"a\": 1\n}"));
}

TEST(ToolResultSummaryTest, DetailsTextIsCappedSoAHugeResultCannotStallThePanel)
{
    const QString huge(toolDetailsTextCap + 10, QLatin1Char('x'));
    const QString capped = capDetailsText(huge);
    // The result may pass the cap by at most two characters, one of which is the closing ellipsis.
    EXPECT_LE(capped.size(), toolDetailsTextCap + 2);
    EXPECT_TRUE(capped.endsWith(QStringLiteral("…")));
    EXPECT_EQ(capDetailsText(QStringLiteral("small")), QStringLiteral("small"));
}

TEST(ProgressIndicatorRulesTest, DotsRiseOneAfterAnother)
{
    struct Case
    {
        double value;
        double pulses[3];
    };

    // The peaks lie at 0.2, 0.5 and 0.8, one for each dot. The values fit half a sine wave lasting
    // 0.4 of the period: the middle dot starts at 0.3, so at 0.4 it is a quarter through, and
    // sin(45°) is half the square root of 2.
    const Case cases[] = {
        {0.0, {0, 0, 0}},
        {0.2, {1, 0, 0}},
        {0.5, {0, 1, 0}},
        {0.8, {0, 0, 1}},
        {0.4, {0, std::numbers::sqrt2 / 2, 0}},
    };
    for (const Case &c : cases) {
        // Compared with a tolerance, as a sine that should end at 0 rarely does so exactly in
        // floating point.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(thinkingDotPulse(i, c.value), c.pulses[i], 1e-9) << c.value << " dot " << i;
    }
}

TEST(ProgressIndicatorRulesTest, TheLightBandCrossesTheLabelOncePerPeriod)
{
    const WaveBand first = waveBandAt(0.0);
    // The band is 0.5 wide at both ends of the period. It begins partly before 0, and by the end
    // its start at 1.1 has passed 1, so the jump back to the beginning happens with the band
    // outside that range.
    EXPECT_NEAR(first.start, -0.075, 1e-9);
    EXPECT_NEAR(first.end, 0.425, 1e-9);
    const WaveBand last = waveBandAt(1.0);
    EXPECT_NEAR(last.start, 1.1, 1e-9);
    EXPECT_NEAR(last.end, 1.6, 1e-9);
}

TEST(ProgressIndicatorRulesTest, ThinkingStepTitlesFollowTheStatusKey)
{
    const auto step = [](QString title, std::optional<QString> key) {
        ThinkingStep made;
        made.title = std::move(title);
        made.statusKey = std::move(key);
        return made;
    };
    // A heartbeat gives an empty title even though the step has one of its own. Known keys replace
    // the title, and an unknown or missing key leaves it as it is.
    EXPECT_EQ(thinkingStepTitle(step("Own", "planning.heartbeat")), QString());
    EXPECT_EQ(thinkingStepTitle(step("Own", "execution.start")), QStringLiteral("Executing plan"));
    EXPECT_EQ(thinkingStepTitle(step("Own", "reasoning.getting_started")),
              QStringLiteral("Getting started"));
    EXPECT_EQ(thinkingStepTitle(step("Own", "somewhere.else")), QStringLiteral("Own"));
    EXPECT_EQ(thinkingStepTitle(step("Own", std::nullopt)), QStringLiteral("Own"));
    EXPECT_EQ(thinkingStepTitle(step("", std::nullopt)), QString());
}

TEST(ProgressIndicatorRulesTest, RunningToolTexts)
{
    // This tool name is recognised as a waiting state: the text is replaced and the flag set.
    const ToolProgressText waiting =
        toolProgressText(QStringLiteral("Waiting for ai response"), QStringLiteral("hidden"));
    EXPECT_EQ(waiting.text, QStringLiteral("Processing response"));
    EXPECT_TRUE(waiting.waitingForResponse);
    // An empty name and a missing one are treated alike.
    EXPECT_EQ(toolProgressText(QString(), std::nullopt).text, QStringLiteral("Working…"));
    EXPECT_EQ(toolProgressText(std::nullopt, std::nullopt).text, QStringLiteral("Working…"));
    const ToolProgressText named =
        toolProgressText(QStringLiteral("search"), QStringLiteral("Looking"));
    EXPECT_EQ(named.text, QStringLiteral("search"));
    EXPECT_EQ(named.message, QStringLiteral("Looking"));
    // The tool name follows the label behind a separator, which goes away together with the name.
    EXPECT_EQ(interpretingLabel(QStringLiteral("search")),
              QStringLiteral("Reading results · search"));
    EXPECT_EQ(interpretingLabel(std::nullopt), QStringLiteral("Reading results"));
}

TEST(ConfirmationRulesTest, OnlyADottedCancelIsSecondaryAndOnlyPendingOrFailedAnswersAct)
{
    const auto option = [](const char *id) {
        return ConfirmationOption{QString::fromUtf8(id), QStringLiteral("x"), {}};
    };
    // The id must end in a dot and "cancel", in whatever case: a bare "cancel" has no dot, and
    // "cancelled" goes on too long.
    EXPECT_TRUE(isSecondaryOption(option("X.CANCEL")));
    EXPECT_TRUE(isSecondaryOption(option("plan.Cancel")));
    EXPECT_FALSE(isSecondaryOption(option("cancel")));
    EXPECT_FALSE(isSecondaryOption(option("plan.cancelled")));

    using S = ConfirmationRequestStatus;
    // The literals become plain char pointers inside std::tuple, so the entries share one type
    // although the texts differ in length; a braced list in a range-for needs that. A failed
    // answer stays enabled so that the user can try again, while submitting and answered block a
    // second choice.
    for (const auto &[status, enabled, line] :
         {std::tuple{S::pending, true, ""},
          std::tuple{S::submitting, false, "Submitting your choice..."},
          std::tuple{S::answered, false, ""},
          std::tuple{S::failed, true, "That choice could not be sent. Please try again."},
          std::tuple{S::expired, false, ""}}) {
        // A scoped enum cannot be printed directly, so a failure shows its number.
        EXPECT_EQ(optionsEnabled(status), enabled) << static_cast<int>(status);
        EXPECT_EQ(confirmationStatusLine(status), QString::fromUtf8(line));
    }
    // Two options fit side by side at 900 but are stacked at 399; three are stacked even at 900.
    EXPECT_FALSE(stackOptions(2, 900));
    EXPECT_TRUE(stackOptions(2, 399));
    EXPECT_TRUE(stackOptions(3, 900));
}

TEST(PlanRulesTest, CountsAndTaskTexts)
{
    const std::vector<PlanStep> steps{{"a", "A", PlanStepStatus::completed},
                                      {"b", "B", PlanStepStatus::inProgress},
                                      {"c", "C", PlanStepStatus::pending}};
    const PlanProgress progress = planProgress(steps);
    // The step in progress does not count as done, so one of each status gives 1 of 3.
    EXPECT_EQ(planCountText(progress), QStringLiteral("1/3 steps"));
    EXPECT_FALSE(progress.isComplete());
    // An empty plan is not complete, although none of its steps is open.
    EXPECT_FALSE(planProgress({}).isComplete());
    EXPECT_EQ(tasksDoneText(1), QStringLiteral("1 task done"));
    // Zero takes the plural, so just a count of 1 drops the "s".
    EXPECT_EQ(tasksDoneText(0), QStringLiteral("0 tasks done"));
    EXPECT_EQ(tasksDoneText(4), QStringLiteral("4 tasks done"));
}

} // namespace
} // namespace tavrolo::agent_chat

namespace tavrolo::agent_chat {
namespace {

// The active language is shared by the whole process. The destructor clears it even after a failed
// check, so tests that run later get the default again and not Finnish.
class FinnishRulesTest : public ::testing::Test
{
protected:
    FinnishRulesTest() { l10n::L10n::setActive(l10n::AppLocalizations::finnish()); }

    ~FinnishRulesTest() override { l10n::L10n::setActive(std::nullopt); }
};

TEST_F(FinnishRulesTest, PlanAndStepTextsFollowTheActiveLanguage)
{
    ThinkingStep step;
    step.title = QStringLiteral("Own");
    step.statusKey = QStringLiteral("execution.start");
    EXPECT_EQ(thinkingStepTitle(step), QStringLiteral("Suoritetaan suunnitelmaa"));
    // The heartbeat stays without a title in this language too; a translation must not bring one
    // back.
    step.statusKey = QStringLiteral("planning.heartbeat");
    EXPECT_EQ(thinkingStepTitle(step), QString());
    // Only the completed and total counts reach the text; running and waiting do not show.
    EXPECT_EQ(planCountText({.completed = 1, .running = 1, .waiting = 1, .total = 3}),
              QStringLiteral("1/3 vaihetta"));
    // Finnish changes the noun itself with the count, "tehtävä" for 1 and "tehtävää" for 3, so
    // adding an ending in code would not do.
    EXPECT_EQ(tasksDoneText(1), QStringLiteral("1 tehtävä valmiina"));
    EXPECT_EQ(tasksDoneText(3), QStringLiteral("3 tehtävää valmiina"));
    EXPECT_EQ(planTitle(), QStringLiteral("Suunnitelma"));
}

} // namespace
} // namespace tavrolo::agent_chat
