/*
 * Checks how an answer's text is cut into markdown pieces and widget, question and entity embeds.
 * The tests turn the pieces into short strings through cut and describe, so a failed comparison
 * prints readable texts. Others look at the matches directly for positions, ids and JSON, or take
 * text written by the chat's own generators and cut it again to prove that both sides agree on the
 * syntax.
 */
#include "features/agent_chat/embed_cutter.h"

#include "features/agent_chat/agent_message_copy_text.h"
#include "features/agent_chat/chat_embed_syntax.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavrolo::agent_chat {
namespace {

// A piece as one short line, so a whole cut compares as a list of texts.
std::string describe(const EmbedPiece &piece)
{
    // std::visit needs a call operator for every alternative of EmbedPiece, so a new kind of piece
    // has to get its own overload here before the tests build.
    struct Describer
    {
        std::string operator()(const MarkdownPiece &markdown) const
        {
            return "md:" + markdown.text.toStdString();
        }

        std::string operator()(const WidgetEmbedMatch &widget) const
        {
            // Without JSON nothing follows the id, so "widget:w" tells an absent object from an
            // empty one, which would read "widget:w {}".
            return "widget:" + widget.widgetId.toStdString()
                   + (widget.json ? " " + widget.json->toStdString() : std::string{});
        }

        std::string operator()(const QuestionPromptMatch &question) const
        {
            return "question:" + question.questionText.toStdString()
                   + (question.json ? " " + question.json->toStdString() : std::string{});
        }

        std::string operator()(const AgentEntityEmbedMatch &entity) const
        {
            // The type is printed as its enum number: in the cases below 0 is a training session,
            // 1 a sleep and 2 an activity. Reordering the enum changes these texts. The "-" marks
            // an absent integration.
            return "entity:" + std::to_string(static_cast<int>(entity.type)) + ":"
                   + entity.reference.toStdString() + "|"
                   + (entity.integration ? entity.integration->toStdString() : "-");
        }
    };

    return std::visit(Describer{}, piece);
}

std::vector<std::string> cut(const QString &text, bool hideWidgets = false)
{
    std::vector<std::string> described;
    for (const auto &piece : cutEmbeddedContent(text, hideWidgets))
        described.push_back(describe(piece));
    return described;
}

TEST(EmbedCutterTest, CutsAnswersIntoMarkdownAndEmbeds)
{
    struct Case
    {
        QString text;
        std::vector<std::string> pieces;
    };

    // Markdown next to an embed is trimmed, and blanks inside the brackets are dropped around the
    // id, the reference and the integration. Only the first bar separates, so "oura|x" is one
    // integration, and nothing after the bar counts as none. The cutter does not check dates:
    // 2024-02-30 is still cut as an entity.
    const std::vector<Case> cases{
        {QStringLiteral("Before\n\n@@widget[ hr ] {\"title\":\"HR\"}\n\nAfter  "),
         {"md:Before", R"(widget:hr {"title":"HR"})", "md:After"}},
        // Surplus closing braces after a widget's JSON belong to the embed...
        {QStringLiteral("@@widget[w] {\"a\":{\"b\":1}}}} tail"),
         {R"(widget:w {"a":{"b":1}})", "md:tail"}},
        // ...but after a question's JSON they stay in the text.
        {QStringLiteral("@@question[Why?] {\"prompt\":\"p\"}}} tail"),
         {R"(question:Why? {"prompt":"p"})", "md:}} tail"}},
        // A brace in a string, and an escaped quote, keep the object open.
        {QStringLiteral(R"(@@widget[w] {"t":"a}b \"}\" c"} x)"),
         {R"(widget:w {"t":"a}b \"}\" c"})", "md:x"}},
        // An object never closed is no JSON: the brace starts the following text.
        {QStringLiteral("@@widget[w]  {\"open\": 1 and more"),
         {"widget:w", "md:{\"open\": 1 and more"}},
        {QStringLiteral("@@sleep[2024-02-30]"), {"entity:1:2024-02-30|-"}},
        {QStringLiteral("@@sleep[2024-02-01|oura|x]"), {"entity:1:2024-02-01|oura|x"}},
        {QStringLiteral("@@activity[ 2024-02-01 | oura ]"), {"entity:2:2024-02-01|oura"}},
        {QStringLiteral("a @@training_session[s1] b"), {"md:a", "entity:0:s1|-", "md:b"}},
        {QStringLiteral("@@sleep[2024-02-01|]"), {"entity:1:2024-02-01|-"}},
        // Embeds inside a fenced block are embeds all the same.
        {QStringLiteral("```\n@@sleep[n1]\n```"), {"md:```", "entity:1:n1|-", "md:```"}},
        {QStringLiteral("@@question[Next?] @@widget[w]"), {"question:Next?", "widget:w"}},
    };
    for (const auto &[text, pieces] : cases)
        EXPECT_EQ(cut(text), pieces) << text.toStdString();
}

TEST(EmbedCutterTest, TextsWithoutAnEmbedStayWholeAndUntrimmed)
{
    // Each text comes close to an embed but misses a condition: a blank question, a blank
    // reference before the bar, a line break inside the brackets, an unknown kind, an empty widget
    // id. The last has no marker at all.
    const std::vector<QString> texts{
        QStringLiteral("  @@question[  ]  "),
        QStringLiteral(" @@sleep[ |oura] "),
        QStringLiteral("@@sleep[2024-02-01\n]"),
        QStringLiteral("@@weather[today] "),
        QStringLiteral("@@widget[] plain "),
        QStringLiteral(" just text\n"),
    };
    for (const auto &text : texts) {
        // The outer blanks and line breaks are part of the expected text, unlike in a text with
        // embeds, whose markdown pieces are trimmed.
        EXPECT_EQ(cut(text), std::vector<std::string>{"md:" + text.toStdString()})
            << text.toStdString();
    }
}

TEST(EmbedCutterTest, HiddenWidgetsLeaveNoTraceAndTheRestStays)
{
    // The first widget has a surplus brace after its JSON, which must vanish together with the
    // widget, and the blanks left between neighbouring embeds must not become empty markdown
    // pieces.
    const QString text = QStringLiteral("Intro @@widget[w] {\"a\":1}} @@question[Q?] "
                                        "@@sleep[2024-02-01] @@widget[w] end");
    EXPECT_EQ(
        cut(text, true),
        (std::vector<std::string>{"md:Intro", "question:Q?", "entity:1:2024-02-01|-", "md:end"}));
}

TEST(EmbedCutterTest, AnEmbedWrittenInsideAWidgetsJsonIsPartOfThatJson)
{
    // The sleep marker lies within the widget's object, so the search has to continue after the
    // end of the JSON; otherwise the same characters would also yield an entity.
    const QString text = QStringLiteral(R"(@@widget[w] {"note":"see @@sleep[n1]"} after)");
    EXPECT_EQ(cut(text),
              (std::vector<std::string>{R"(widget:w {"note":"see @@sleep[n1]"})", "md:after"}));
}

TEST(EmbedCutterTest, PositionsAndQuestionIdsCountFromTheText)
{
    // "ab " puts the start at 3. The marker with its brackets takes 13 characters, the blank one
    // and the JSON 15, so the end, which is exclusive, is 3 + 29 = 32. The prompt id is built from
    // both numbers.
    const QString text = QStringLiteral("ab @@question[Q] {\"display\":\"D\"} cd");
    const auto matches = findQuestionPromptMatches(text);
    ASSERT_EQ(matches.size(), 1U);
    EXPECT_EQ(matches[0].start, 3);
    EXPECT_EQ(matches[0].end, 32);
    EXPECT_EQ(matches[0].promptId, QStringLiteral("question_3_32"));

    const auto widgets = findWidgetMatches(QStringLiteral("@@widget[w]   x"));
    ASSERT_EQ(widgets.size(), 1U);
    EXPECT_EQ(widgets[0].end, 14); // the blanks after "]" belong to the embed
}

TEST(EmbedCutterTest, FindJsonEndNeedsAnOpeningBraceAndAClose)
{
    // The result is the index just after the matching brace, so "x{}" from 1 gives 3. On failure
    // the start itself comes back: for an object left open, a start that is no brace, or a start
    // beyond the text. A backslash also escapes outside a string, which is why the first closing
    // brace of the fourth text does not count.
    const std::vector<std::tuple<QString, qsizetype, qsizetype>> cases{
        {QStringLiteral("x{}"), 1, 3},
        {QStringLiteral("{\"a\":{}}z"), 0, 8},
        {QStringLiteral("{\"a\":\"}\"}"), 0, 9},
        {QStringLiteral("{\\}}"), 0, 4},
        {QStringLiteral("{{}"), 0, 0},
        {QStringLiteral("abc"), 1, 1},
        {QStringLiteral("{"), 5, 5},
    };
    for (const auto &[text, start, end] : cases)
        EXPECT_EQ(findJsonEnd(text, start), end) << text.toStdString();
}

TEST(EmbedCutterTest, QuestionJsonGivesDisplayAndPromptAndKeepsWhatItRead)
{
    const auto textsOf = [](const QString &answer) {
        const auto matches = findQuestionPromptMatches(answer);
        EXPECT_EQ(matches.size(), 1U) << answer.toStdString();
        // EXPECT_EQ does not stop the lambda, so the empty case needs its own way out before the
        // first match is read.
        return matches.empty() ? QuestionPromptTexts{} : readQuestionPromptTexts(matches[0]);
    };
    // The comment inside the object must be removed before parsing, and the unknown key x is no
    // problem.
    auto texts = textsOf(QStringLiteral(
        "@@question[Q] {\"display\":\"Show\", /* hint */ \"prompt\":\"Send\", \"x\":1}"));
    EXPECT_EQ(texts.display, QStringLiteral("Show"));
    EXPECT_EQ(texts.prompt, QStringLiteral("Send"));
    EXPECT_FALSE(texts.jsonProblem);

    // A prompt that is no string falls back to the bracket text "Q" and sets the problem flag, but
    // the display that was read correctly is kept.
    texts = textsOf(QStringLiteral("@@question[Q] {\"display\":\"Show\",\"prompt\":3}"));
    EXPECT_EQ(texts.display, QStringLiteral("Show"));
    EXPECT_EQ(texts.prompt, QStringLiteral("Q"));
    EXPECT_TRUE(texts.jsonProblem);

    // Here the braces balance, so the cutter hands the object over, yet it does not parse; the
    // display falls back to the bracket text.
    texts = textsOf(QStringLiteral("@@question[Q] {\"display\": nope}"));
    EXPECT_EQ(texts.display, QStringLiteral("Q"));
    EXPECT_TRUE(texts.jsonProblem);
}

TEST(EmbedCutterTest, TheShowWidgetLineAndTheCopyTextCutBackIntoTheirEmbeds)
{
    // The quotes and braces in the title test that escaping on writing matches the string handling
    // on cutting.
    const Json definition{{"title", "Weekly \"load\" {x}"},
                          {"kind", "visualization"},
                          {"data", Json{{"type", "metricsQuery"}}},
                          {"presentation", Json{{"view", "chart"}}}};
    const QString line = generateMarkdownSyntax(QStringLiteral("load"), definition);
    // The brace added after the line is a surplus one, which the widget embed has to absorb so
    // that the last piece is just "Done".
    const auto pieces = cutEmbeddedContent(QStringLiteral("Here:\n") + line + u"}\nDone");
    ASSERT_EQ(pieces.size(), 3U);
    const auto &widget = std::get<WidgetEmbedMatch>(pieces[1]);
    EXPECT_EQ(widget.widgetId, QStringLiteral("load"));
    ASSERT_TRUE(widget.json);
    // Comparing the parsed value, not the text, leaves the generator free in its key order and
    // spacing.
    EXPECT_EQ(Json::parse(widget.json->toStdString())["title"], definition["title"]);
    EXPECT_EQ(describe(pieces[2]), "md:Done");

    const QString copied = AgentMessageCopyText::assistantContentBlocksToText(
        {AssistantTextContentBlock{QStringLiteral("Intro")},
         AssistantQuestionPromptContentBlock{
             .promptId = QStringLiteral("p1"),
             .model = {.text = QStringLiteral("Sleep better?"),
                       .prompt = QStringLiteral("How do I sleep better?"),
                       .style = std::nullopt}}});
    const auto copiedPieces = cutEmbeddedContent(copied);
    ASSERT_EQ(copiedPieces.size(), 2U);
    // The copy text writes the block's id in the brackets and the model's own keys after it.
    const auto texts = readQuestionPromptTexts(std::get<QuestionPromptMatch>(copiedPieces[1]));
    // The model has no display key, so the display falls back to the bracket text, here the
    // block's id.
    EXPECT_EQ(texts.display, QStringLiteral("p1"));
    EXPECT_EQ(texts.prompt, QStringLiteral("How do I sleep better?"));
    EXPECT_FALSE(texts.jsonProblem);
}

} // namespace
} // namespace tavrolo::agent_chat
