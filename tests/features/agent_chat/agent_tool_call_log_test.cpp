/*
 * Checks the text that agent chat code makes for logs, for error messages and for the clipboard.
 * The logger tests compare argument and result summaries as parsed JSON or as exact strings, then
 * compare whole log lines caught by a LogCapture. The provider error tests feed error maps to one
 * function in English and Finnish; since the active language is global state, their fixture resets
 * it. The copy tests turn message blocks and widget specs into embed lines of the form
 * "@@widget[id] {json}".
 */
#include "features/agent_chat/agent_message_copy_text.h"
#include "features/agent_chat/agent_tool_call_logger.h"
#include "features/agent_chat/chat_embed_syntax.h"
#include "features/agent_chat/llm_http_error_text.h"
#include "l10n/l10n.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace tavrolo::agent_chat {
namespace {

// Lets the tests compare a summary by value instead of by its exact text. Text that is not valid
// JSON makes the parser throw, which fails the calling test.
Json parsed(const QString &text)
{
    return Json::parse(text.toStdString());
}

TEST(ToolCallLogTest, TextsAreCutAt160CharactersOnWholeCharacters)
{
    // The limit counts the kept text and not the ellipsis: 200 characters become 160 plus "…",
    // which is 161 in all, while exactly 160 pass unchanged.
    EXPECT_EQ(AgentToolCallLogger::truncate(QString(200, u'a')), QString(160, u'a') + u'…');
    EXPECT_EQ(AgentToolCallLogger::truncate(QString(160, u'a')), QString(160, u'a'));
    // Runs of spaces, tabs and line breaks shrink to one space and the ends are trimmed, which
    // keeps a logged text on one line.
    EXPECT_EQ(AgentToolCallLogger::truncate(QStringLiteral(" a\n\tb  c ")),
              QStringLiteral("a b c"));
    // The emoji takes two UTF-16 units, at positions 160 and 161 of 162. A plain cut at 160 would
    // keep half of the pair, so the whole emoji goes and 159 letters remain.
    const QString pairAtCut =
        QString(159, u'a') + QStringLiteral("\U0001F3C3") + QStringLiteral("z");
    EXPECT_EQ(AgentToolCallLogger::truncate(pairAtCut), QString(159, u'a') + u'…');
}

TEST(ToolCallLogTest, ArgumentsShowTheTellingKeysAndNameTheRest)
{
    EXPECT_EQ(AgentToolCallLogger::summarizeArguments(nullptr), QStringLiteral("{}"));
    // "metric" is shown with its value, "other" is listed by name alone, and "verboseTrace" does
    // not appear at all.
    EXPECT_EQ(parsed(AgentToolCallLogger::summarizeArguments(
                  Json{{"metric", "hr"}, {"verboseTrace", true}, {"other", 1}})),
              (Json{{"metric", "hr"}, {"otherKeys", {"other"}}}));
    // With no telling key present the summary falls back to a "keys" list. The list is empty here
    // because "debugInfo" is left out even by name.
    EXPECT_EQ(parsed(AgentToolCallLogger::summarizeArguments(Json{{"debugInfo", 1}})),
              (Json{{"keys", Json::array()}}));
    // The list of three entries is short enough to show its items beside its length; the list of
    // four is reduced to its length.
    EXPECT_EQ(parsed(AgentToolCallLogger::summarizeArguments(
                  Json{{"limit", 5}, {"metrics", {1, 2, 3}}, {"dateRange", {1, 2, 3, 4}}})),
              (Json{{"metrics", {{"length", 3}, {"items", {1, 2, 3}}}},
                    {"dateRange", {{"length", 4}}},
                    {"limit", 5}}));
}

TEST(ToolCallLogTest, ResultsShowTheirFirstKeysAndTheRowsAsALength)
{
    // Builds 20 keys, k0 to k18 and then "rows", so that "rows" lies beyond the 12 key names the
    // summary lists. It must still be reported, as a length of 100 without its items.
    Json result = Json::object();
    for (int i = 0; i < 19; ++i)
        result["k" + std::to_string(i)] = i;
    Json rows = Json::array();
    for (int i = 0; i < 100; ++i)
        rows.push_back(Json{{"v", i}});
    result["rows"] = rows;
    const Json summary = parsed(AgentToolCallLogger::summarizeResult(result));
    EXPECT_EQ(summary["keys"].size(), 12U);
    EXPECT_EQ(summary["keys"][0], "k0");
    EXPECT_EQ(summary["rows"], (Json{{"length", 100}}));

    // A result that is not a map gets a plain text instead of JSON: a list gives just its length,
    // and a string is cut at 160 characters like any other text.
    EXPECT_EQ(AgentToolCallLogger::summarizeResult(nullptr), QStringLiteral("null"));
    EXPECT_EQ(AgentToolCallLogger::summarizeResult(Json{1, 2}), QStringLiteral("List(length=2)"));
    EXPECT_EQ(AgentToolCallLogger::summarizeResult(QString(170, u'r').toStdString()),
              QString(160, u'r') + u'…');
}

TEST(ToolCallLogTest, LinesOfStartRejectionAndCompletion)
{
    tavrolo::testing::LogCapture log;
    AgentToolCallLogger::logStart(Json{{"metric", "hr"}},
                                  QStringLiteral("m1"),
                                  QStringLiteral("Looking it up"),
                                  QStringLiteral("c1"),
                                  QStringLiteral("metric_query"));
    // A rejection is logged as a finished call that took 0 ms and failed with "rejected_by_user";
    // the user's text travels in the metadata.
    AgentToolCallLogger::logRejected(
        QStringLiteral("c2"), QStringLiteral("metric_query"), QStringLiteral("not now"));
    // The 42 is the duration in milliseconds. The absent error and the empty metadata map leave no
    // "error=" or "metadata=" part in the line.
    AgentToolCallLogger::logFromExecutionResult(
        42,
        {.result = Json{{"count", 3}}, .error = std::nullopt, .metadata = Json::object()},
        QStringLiteral("c3"),
        QStringLiteral("list_metrics"),
        true);
    const QStringList lines = log.messages(logging::LogLevel::Info);
    // Stops the test when a line is missing, because the checks below index into the list.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0],
              QStringLiteral("[AgentToolCall] start tool=metric_query toolCallId=c1 "
                             "messageId=m1 args={\"metric\":\"hr\"} "
                             "messageToUser=Looking it up"));
    EXPECT_EQ(lines[1],
              QStringLiteral("[AgentToolCall] done tool=metric_query toolCallId=c2 "
                             "success=false durationMs=0 error=rejected_by_user "
                             "result=null metadata={\"userInstructions\":\"not now\"}"));
    EXPECT_EQ(lines[2],
              QStringLiteral("[AgentToolCall] done tool=list_metrics toolCallId=c3 "
                             "success=true durationMs=42 "
                             "result={\"keys\":[\"count\"],\"count\":3} "
                             "transportSent=true"));
}

TEST(ToolCallLogTest, AMapThatIsNotUtf8IsStillLogged)
{
    // These two bytes are not valid UTF-8, and the JSON library's default dump throws on such a
    // string. The summary has to survive that, so the test asks just for some text and not for its
    // wording.
    const Json broken{{"detail", std::string("\xff\xfe")}};
    EXPECT_FALSE(AgentToolCallLogger::summarizeMap(broken).isEmpty());
}

class ProviderErrorTextTest : public ::testing::Test
{
protected:
    // Undoes the switch to Finnish even when a check has failed, so later tests in the same
    // process start without a chosen language.
    ~ProviderErrorTextTest() override { l10n::L10n::setActive(std::nullopt); }
};

TEST_F(ProviderErrorTextTest, EachKindReadsAsASentence)
{
    // The base case, copied and changed below. The detail is trimmed before it goes into the
    // sentence, so " boom " ends up as "boom".
    const Json failure{
        {"type", "llm_http_error"}, {"kind", "other"}, {"statusCode", 500}, {"detail", " boom "}};
    EXPECT_EQ(llmHttpErrorUserMessage(failure),
              QStringLiteral("Model provider request failed (HTTP 500): boom"));
    // The status must be a number. As the text "500" it does not count, and the general sentence
    // replaces the one with status and detail.
    Json textStatus = failure;
    textStatus["statusCode"] = "500";
    EXPECT_EQ(llmHttpErrorUserMessage(textStatus),
              QStringLiteral("The AI service returned an error. Please try again."));
    // A detail of nothing but spaces counts as absent, since the sentence would otherwise end
    // after its colon.
    Json blankDetail = failure;
    blankDetail["detail"] = "  ";
    EXPECT_EQ(llmHttpErrorUserMessage(blankDetail),
              QStringLiteral("The AI service returned an error. Please try again."));
    EXPECT_EQ(llmHttpErrorUserMessage(Json{{"type", "llm_http_error"}, {"kind", "nonsense"}}),
              QStringLiteral("The AI service returned an error. Please try again."));
    EXPECT_EQ(
        llmHttpErrorUserMessage(Json{{"type", "llm_http_error"}, {"kind", "network"}}),
        QStringLiteral("Could not reach the AI service. Check your connection and try again."));
    // Without the "type" marker the map is not taken for a provider error, even though its kind is
    // a known one. The caller gets no text.
    EXPECT_EQ(llmHttpErrorUserMessage(Json{{"kind", "network"}}), std::nullopt);

    // The language is looked up on each call: the same failure map that gave an English sentence
    // above gives a Finnish one from here on.
    l10n::L10n::setActive(l10n::AppLocalizations::finnish());
    EXPECT_EQ(
        llmHttpErrorUserMessage(Json{{"type", "llm_http_error"}, {"kind", "forbidden"}}),
        QStringLiteral("Tililläsi ei ole tällä hetkellä oikeutta käyttää tätä ominaisuutta."));
    EXPECT_EQ(llmHttpErrorUserMessage(failure),
              QStringLiteral("Mallipalvelun pyyntö epäonnistui (HTTP 500): boom"));
    // The kinds of a server the user configured, and of an answer that stopped, read so too.
    EXPECT_EQ(llmHttpErrorUserMessage(Json{{"type", "llm_http_error"},
                                           {"kind", "rateLimited"},
                                           {"statusCode", 429},
                                           {"retryAfterSeconds", 30}}),
              QStringLiteral("Mallipalvelin on ruuhkautunut tai sen käyttöraja on täynnä (HTTP "
                             "429). Yritä uudelleen 30 sekunnin kuluttua."));
    // The limit is stored in seconds but told in minutes here, so 120 reads as 2.
    EXPECT_EQ(llmHttpErrorUserMessage(Json{
                  {"type", "llm_http_error"}, {"kind", "stoppedAnswering"}, {"limitSeconds", 120}}),
              QStringLiteral("Malli lakkasi vastaamasta: palvelimelta ei tullut mitään 2 minuutin "
                             "aikana. Yritä uudelleen."));
}

TEST(CopyTextTest, BlocksAreJoinedWithEmbedsInTheChatsSyntax)
{
    // Holds text in the blocks and in the content, to show that the blocks win. The blank third
    // block adds neither text nor a separator, and a widget without a spec is written as its bare
    // tag.
    AgentMessage message = AgentMessage::assistant();
    message.content = QStringLiteral("fallback");
    message.assistantContentBlocks = {
        AssistantTextContentBlock{QStringLiteral("Your week")},
        AssistantWidgetContentBlock{QStringLiteral("w1"), std::nullopt},
        AssistantTextContentBlock{QStringLiteral("  ")}};
    EXPECT_EQ(AgentMessageCopyText::messageToCopyText(message),
              QStringLiteral("Your week\n\n@@widget[w1]"));

    // Blocks that yield no text make the copy fall back first to the streamed text and then, when
    // that is blank too, to the content.
    message.assistantContentBlocks = {AssistantTextContentBlock{QStringLiteral(" ")}};
    message.streamingContent = QStringLiteral("streamed");
    EXPECT_EQ(AgentMessageCopyText::messageToCopyText(message), QStringLiteral("streamed"));
    message.streamingContent = QStringLiteral("\n");
    EXPECT_EQ(AgentMessageCopyText::messageToCopyText(message), QStringLiteral("fallback"));

    const QuestionPromptWidgetModel question{
        .text = QStringLiteral("Next week?"), .prompt = std::nullopt, .style = std::nullopt};
    EXPECT_EQ(AgentMessageCopyText::assistantContentBlocksToText(
                  {AssistantQuestionPromptContentBlock{QString(), question}}),
              QStringLiteral("@@question[Next week?] ")
                  + QString::fromStdString(question.toMap().dump()));
}

TEST(CopyTextTest, TheEmbedLineFillsTitleAndLayoutAndDropsPosition)
{
    // The id goes into the brackets, so the "id" in the spec is dropped together with the old
    // top-level x and y.
    const QString line = generateMarkdownSyntax(
        QStringLiteral("w2"), Json{{"id", "old"}, {"x", 3}, {"y", 4}, {"kind", "visualization"}});
    ASSERT_TRUE(line.startsWith(QStringLiteral("@@widget[w2] ")));
    // Skips "@@widget[w2] ", which is 2 + 6 + 4 + 1 = 13 characters. The offset holds just for ids
    // of two characters, as used throughout this test.
    const Json spec = parsed(line.mid(13));
    EXPECT_EQ(spec,
              (Json{{"kind", "visualization"},
                    {"version", 2},
                    {"title", "Embedded Widget"},
                    {"layout", {{"x", 0}, {"y", 0}, {"z", 0}, {"width", 2}, {"height", 2}}}}));

    // Defaults fill in whole missing keys. A layout that is present stays as given, so {"width":
    // 4} gains no height or position.
    const QString kept = generateMarkdownSyntax(
        QStringLiteral("w3"), Json{{"title", "Mine"}, {"layout", {{"width", 4}}}});
    EXPECT_EQ(parsed(kept.mid(13))["title"], "Mine");
    EXPECT_EQ(parsed(kept.mid(13))["layout"], (Json{{"width", 4}}));

    tavrolo::testing::LogCapture log;
    // A title with an invalid byte cannot be written as JSON. A fixed error widget takes the place
    // of the spec, the id w4 is kept, and an error is logged.
    const QString broken =
        generateMarkdownSyntax(QStringLiteral("w4"), Json{{"title", std::string("\xff")}});
    EXPECT_EQ(broken,
              QStringLiteral(R"(@@widget[w4] {"version":2,"title":"Error Widget",)"
                             R"("kind":"visualization","data":{"type":"staticContent"},)"
                             R"("presentation":{"view":"note"}})"));
    EXPECT_FALSE(log.messages(logging::LogLevel::Error).isEmpty());
}

} // namespace
} // namespace tavrolo::agent_chat
