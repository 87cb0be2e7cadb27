/*
 * Checks the cards that take the place of chat embeds which could not be shown. One test reads the
 * heading and detail of each card, the other draws the cards below a question prompt in both
 * themes and saves the two shots as one picture. The labels are looked up by object name, so the
 * cards have to keep the names embedErrorHeading and embedErrorDetail.
 */
#include "screens/agent_chat/page/embed_error_cards.h"

#include "screens/agent_chat/page/question_prompt_widget.h"
#include "support/screenshots.h"
#include "support/window_shots.h"

#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace tavrolo::agent_chat {
namespace {

class EmbedErrorCardsTest : public tavrolo::testing::ThemedTest
{};

// Returns "<missing>" when the card has no label of that name, so the comparison fails with a
// readable value instead of dereferencing a null pointer.
QString textOf(QWidget &card, const char *name)
{
    const auto *label = card.findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<missing>");
}

TEST_F(EmbedErrorCardsTest, EachCardSaysWhatFailedInPlainText)
{
    struct Case
    {
        std::unique_ptr<QWidget> card;
        QString heading;
        QString detail;
    };

    // The markup is deliberate: with its default text format a QLabel would take it for rich text
    // and show w1 in italics, hiding the tags.
    const QString id = QStringLiteral("<i>w1</i>");
    // The cards are created without a parent, so each row owns its card and deletes it when the
    // array goes out of scope.
    Case cases[] = {
        {std::unique_ptr<QWidget>(
             createEmbeddedContentError(QStringLiteral("Embedded content error: x"))),
         QStringLiteral("Embedded Content Error"),
         QStringLiteral("Embedded content error: x")},
        {std::unique_ptr<QWidget>(createWidgetParseError(id, QStringLiteral("Widget not found"))),
         QStringLiteral("Widget Parse Error: <i>w1</i>"),
         QStringLiteral("Widget not found")},
        {std::unique_ptr<QWidget>(createWidgetNotFoundError(id)),
         QStringLiteral("Widget Not Found"),
         QStringLiteral("Widget \"<i>w1</i>\" has not been registered.")},
        {std::unique_ptr<QWidget>(createErrorWidget(id, QStringLiteral("Invalid widget payload"))),
         QStringLiteral("Widget Error: <i>w1</i>"),
         QStringLiteral("Invalid widget payload")},
        {std::unique_ptr<QWidget>(
             createQuestionPromptErrorWidget(QStringLiteral("q"), QStringLiteral("bad"))),
         QStringLiteral("Question Prompt Error: q"),
         QStringLiteral("bad")},
    };
    // Bound by reference because a Case holds a unique_ptr and cannot be copied.
    for (auto &[card, heading, detail] : cases) {
        EXPECT_EQ(textOf(*card, "embedErrorHeading"), heading);
        EXPECT_EQ(textOf(*card, "embedErrorDetail"), detail);
        // text() returns the tags in either format, so the comparisons above cannot tell plain
        // from rich text. The format is therefore checked on every label of the card, not just the
        // two named ones.
        for (const auto *label : card->findChildren<QLabel *>())
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
    }
}

TEST_F(EmbedErrorCardsTest, ScreenshotOfAQuestionAndTheErrorCardsLightAndDark)
{
    const auto shots =
        tavrolo::testing::shootWindowInBothThemes(*m_theme, QSize(640, 560), [](QWidget &window) {
            // The layout is installed on the window, which makes the window the parent of every
            // card added below and so responsible for deleting them.
            auto *column = new QVBoxLayout(&window);
            column->addWidget(new QuestionPromptWidget(
                {.text = QStringLiteral("How did my sleep change this month?"),
                 .prompt = std::nullopt,
                 .style = std::nullopt},
                {}));
            column->addWidget(createEmbeddedContentError(
                QStringLiteral("Embedded content error: Invalid JSON configuration: version 3")));
            column->addWidget(createWidgetParseError(QStringLiteral("weekly_load"),
                                                     QStringLiteral("Widget not found")));
            column->addWidget(createWidgetNotFoundError(QStringLiteral("weekly_load")));
            column->addWidget(createErrorWidget(QStringLiteral("hr_chart"),
                                                QStringLiteral("Invalid widget payload")));
            column->addWidget(createQuestionPromptErrorWidget(QStringLiteral("question_3_32"),
                                                              QStringLiteral("no text")));
            // Takes up the spare height at the bottom, so the cards are not stretched to fill the
            // window.
            column->addStretch(1);
        });
    const QString path = tavrolo::testing::saveSideBySide(
        shots.first, shots.second, QStringLiteral("chat_embed_question_and_error_cards.png"));
    EXPECT_FALSE(path.isEmpty());
}

} // namespace
} // namespace tavrolo::agent_chat
