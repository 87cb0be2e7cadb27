/*
 * Checks how the expression field of a custom metric completes words, colours known variables and
 * reports edits. The first tests call the helper functions directly with plain strings and a small
 * local catalogue. The fixture tests then put the real input in a shown window, send key presses
 * to its editor and read back text, suggestions, caret and highlighter colours. Edits come back
 * through the onChanged callback into m_reported, and events are settled after typing so that the
 * checks see the finished state.
 */
#include "custom_metric_ui_fixture.h"
#include "screens/common_components/filter_editor/filter_suggestion_list.h"
#include "screens/custom_metrics/ui/custom_metric_text_input.h"
#include "screens/custom_metrics/ui/expression_suggestions.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace tavrolo::custom_metrics_ui {
namespace {

using custom_metrics::CustomMetric;
using custom_metrics::CustomMetricType;

// The order counts, because suggestion lists are compared as a whole: "sle" must give
// sleep.duration before sleep.sleepScore.
const QStringList catalogue{QStringLiteral("sleep.duration"),
                            QStringLiteral("sleep.sleepScore"),
                            QStringLiteral("training.duration"),
                            QStringLiteral("activity.steps")};

QStringList withCustom(QStringList names)
{
    return catalogue + names;
}

TEST(ExpressionSuggestionsTest, OfferTheNamesThatCompleteTheLastWord)
{
    // sleep.duration is in the catalogue too, so four catalogue names and two custom ones must
    // come out as five suggestions, not six.
    const QStringList custom{QStringLiteral("custom.load"), QStringLiteral("sleep.duration")};

    struct Case
    {
        const char *text;
        QStringList expected;
    };

    // Empty text offers the catalogue alone, without custom names, while a trailing space offers
    // both. An opening bracket ends a word just as a space does, and letter case is ignored, so "x
    // * (SLE" matches like "sle".
    const Case cases[] = {
        {"", catalogue},
        // After a space every name, the custom ones after the catalogue, each once.
        {"x + ", withCustom({QStringLiteral("custom.load")})},
        {"sle", {QStringLiteral("sleep.duration"), QStringLiteral("sleep.sleepScore")}},
        {"(sle", {QStringLiteral("sleep.duration"), QStringLiteral("sleep.sleepScore")}},
        {"x * (SLE", {QStringLiteral("sleep.duration"), QStringLiteral("sleep.sleepScore")}},
        {"cus", {QStringLiteral("custom.load")}},
        {"CUS", {QStringLiteral("custom.load")}},
        {"x + tr", {QStringLiteral("training.duration")}},
        {"nothing", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(expressionSuggestions(QString::fromUtf8(c.text), catalogue, custom), c.expected)
            << c.text;
}

TEST(ExpressionSuggestionsTest, APickReplacesTheLastWordWithTheCaretAtTheEnd)
{
    const ChosenSuggestion inExpression =
        applyExpressionSuggestion(QStringLiteral("x + sle"), QStringLiteral("sleep.duration"));
    EXPECT_EQ(inExpression.text, QStringLiteral("x + sleep.duration"));
    EXPECT_EQ(inExpression.caret, inExpression.text.size());
    const ChosenSuggestion alone =
        applyExpressionSuggestion(QStringLiteral("sle"), QStringLiteral("sleep.duration"));
    EXPECT_EQ(alone.text, QStringLiteral("sleep.duration"));
    EXPECT_EQ(alone.caret, 14);
}

TEST(ExpressionSuggestionsTest, OnlyWholeWordsAreVariables)
{
    const QSet<QString> set(catalogue.begin(), catalogue.end());

    struct Case
    {
        const char *text;
        std::vector<VariableSpan> spans;
    };

    // Spans are start and length: in the two-variable case the first name fills 0 to 13 and " + "
    // takes three characters, so the second starts at 17 and is 17 long. Unlike the suggestions,
    // this match heeds letter case. A letter or underscore touching the name also rules it out.
    const Case cases[] = {
        {"sleep.duration", {{0, 14}}},
        {"sleep.durationx", {}},
        {"xsleep.duration", {}},
        {"(sleep.duration*2)", {{1, 14}}},
        {"sleep.duration + training.duration", {{0, 14}, {17, 17}}},
        {"Sleep.duration", {}},
        {"sleep.duration_2", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(findVariableSpans(QString::fromUtf8(c.text), set, 20), c.spans) << c.text;
    // The text is 18 characters long, so caret 18 stands right behind the variable that starts at
    // 4. Caret 17 is still inside it, and in the last check the x lies between variable and caret;
    // both give length 0, which means no variable ends there.
    EXPECT_EQ(variableEndingAt(u"1 + sleep.duration", 18, set, 20), (VariableSpan{4, 14}));
    EXPECT_EQ(variableEndingAt(u"1 + sleep.duration", 17, set, 20).length, 0);
    EXPECT_EQ(variableEndingAt(u"sleep.durationx", 15, set, 20).length, 0);
}

TEST(ExpressionSuggestionsTest, DomainsTakeTheirHighlightColours)
{
    EXPECT_EQ(variableHighlightColor(u"sleep.duration", true), QColor(0x00, 0xBC, 0xD4));
    EXPECT_EQ(variableHighlightColor(u"sleep.duration", false), QColor(0x00, 0xBC, 0xD4));
    EXPECT_TRUE(variableHighlightColor(u"activity.steps", true).isValid());
    EXPECT_TRUE(variableHighlightColor(u"training.duration", false).isValid());
    EXPECT_FALSE(variableHighlightColor(u"stress.low_level", false).isValid());
}

class CustomMetricTextInputTest : public testing::CustomMetricUiTest
{
protected:
    // The callback captures the fixture, so the input must not report after the fixture is gone.
    // The window is made active before setFocus because a Qt widget has keyboard focus only within
    // an active window, and the hasFocus() checks rely on it.
    CustomMetricTextInput *makeInput(QString expression = {})
    {
        auto *input = new CustomMetricTextInput(
            {.expression = std::move(expression),
             .onChanged = [this](const QString &text) { m_reported << text; }});
        show(input);
        QApplication::setActiveWindow(m_window.get());
        input->editor()->setFocus();
        tavrolo::testing::settleEvents();
        return input;
    }

    static void type(CustomMetricTextInput *input, const QString &text)
    {
        // Moves the caret to the end first, so text is appended wherever the caret was left.
        input->editor()->moveCursor(QTextCursor::End);
        QTest::keyClicks(input->editor(), text);
        tavrolo::testing::settleEvents();
    }

    /// The colour the highlighter gave the character at `position` of the first line.
    static QColor colourAt(CustomMetricTextInput *input, int position)
    {
        // A syntax highlighter keeps its formats in the block's layout and not in the document's
        // character formats, so the colours are read from there.
        const QTextBlock block = input->editor()->document()->firstBlock();
        for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
            if (position >= range.start && position < range.start + range.length)
                return range.format.foreground().color();
        }
        // No range covers the position: the default QColor is invalid, which the tests read as not
        // highlighted.
        return {};
    }

    QStringList m_reported;
};

TEST_F(CustomMetricTextInputTest, HighlightsWholeCatalogueVariablesAndBackspaceRemovesOneWhole)
{
    ASSERT_TRUE(expressionCatalogue().set.contains(QStringLiteral("sleep.duration")));
    auto *input = makeInput();
    type(input, QStringLiteral("2 * sleep.duration"));
    // Position 5 is the "l" of sleep, since "2 * " takes up 0 to 3.
    EXPECT_EQ(colourAt(input, 5), QColor(0x00, 0xBC, 0xD4));
    EXPECT_FALSE(colourAt(input, 0).isValid());

    QTest::keyClick(input->editor(), Qt::Key_Backspace);
    tavrolo::testing::settleEvents();
    EXPECT_EQ(input->text(), QStringLiteral("2 * "));
    EXPECT_EQ(m_reported.constLast(), QStringLiteral("2 * "));

    // The trailing x makes the word unknown, so Backspace falls back to removing one character,
    // which leaves a whole variable again.
    type(input, QStringLiteral("sleep.durationx"));
    EXPECT_FALSE(colourAt(input, 5).isValid());
    QTest::keyClick(input->editor(), Qt::Key_Backspace);
    tavrolo::testing::settleEvents();
    EXPECT_EQ(input->text(), QStringLiteral("2 * sleep.duration")) << "one character only";
}

TEST_F(CustomMetricTextInputTest, TheStartingTextIsNotReportedButEveryEditIs)
{
    auto *input = makeInput(QStringLiteral("1 + 1"));
    EXPECT_TRUE(m_reported.isEmpty());
    type(input, QStringLiteral("2"));
    EXPECT_EQ(m_reported, QStringList{QStringLiteral("1 + 12")});
    EXPECT_EQ(input->text(), QStringLiteral("1 + 12"));
}

TEST_F(CustomMetricTextInputTest, SuggestionsIncludeCustomNamesAndAPickCompletesTheWord)
{
    store({.id = QStringLiteral("l"),
           .name = QStringLiteral("custom.load"),
           .type = CustomMetricType::ManualInput,
           .valueType = QStringLiteral("number")});
    (void)m_notifier->customMetrics();
    ASSERT_TRUE(testing::waitUntil([this] { return m_notifier->customMetrics().size() == 1; }));

    auto *input = makeInput();
    // With no text typed the custom name is left out even though it is loaded; it joins at the end
    // of the list once "x + " leaves an empty last word.
    EXPECT_EQ(input->suggestions(), expressionCatalogue().variables);
    EXPECT_TRUE(input->isSuggestionBoxOpen());
    type(input, QStringLiteral("x + "));
    EXPECT_EQ(input->suggestions().constLast(), QStringLiteral("custom.load"));
    type(input, QStringLiteral("CUS"));
    EXPECT_EQ(input->suggestions(), QStringList{QStringLiteral("custom.load")});

    // The box never takes the focus: the keys go on reaching the field.
    ASSERT_TRUE(input->isSuggestionBoxOpen());
    EXPECT_TRUE(input->editor()->hasFocus());
    // Both keys go to the editor, yet Down chooses a row in the box and Return takes it instead of
    // adding a line break.
    QTest::keyClick(input->editor(), Qt::Key_Down);
    QTest::keyClick(input->editor(), Qt::Key_Return);
    tavrolo::testing::settleEvents();
    EXPECT_EQ(input->text(), QStringLiteral("x + custom.load"));
    EXPECT_EQ(input->editor()->textCursor().position(), input->text().size());
    EXPECT_FALSE(input->isSuggestionBoxOpen());

    type(input, QStringLiteral(" - sle"));
    ASSERT_TRUE(input->isSuggestionBoxOpen());
    auto *list = input->suggestionList();
    ASSERT_NE(list, nullptr);
    const QString first = list->model()->index(0, 0).data().toString();
    EXPECT_TRUE(first.startsWith(u"sleep."));
    emit list->clicked(list->model()->index(0, 0));
    tavrolo::testing::settleEvents();
    EXPECT_EQ(input->text(), QStringLiteral("x + custom.load - ") + first);
    EXPECT_TRUE(input->editor()->hasFocus());
}

TEST_F(CustomMetricTextInputTest, AnErrorTurnsTheBorderRed)
{
    auto *input = makeInput();
    const QColor resting = input->field()->borderColor();
    input->setErrorText(QStringLiteral("Name cannot be empty"));
    EXPECT_TRUE(input->field()->property("hasError").toBool());
    EXPECT_NE(input->field()->borderColor(), resting);
    input->setErrorText({});
    EXPECT_FALSE(input->field()->property("hasError").toBool());
}

} // namespace
} // namespace tavrolo::custom_metrics_ui
