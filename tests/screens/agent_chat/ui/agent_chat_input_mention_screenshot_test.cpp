/*
 * Draws the chat composer in two situations, a wide draft with mention chips and an open
 * suggestion list, and a narrow window with a folded and an unfolded composer, and saves each as a
 * light and dark pair. The drawing functions build a fresh window per call, type into it as a user
 * would, let the event loop run and return the grabbed image. A test calls one of them twice with
 * a switch to dark mode in between, so both pictures show the same steps.
 */
#include "runtime/service_registry.h"
#include "screens/agent_chat/ui/agent_chat_input_widget.h"
#include "screens/agent_chat/ui/composer_text_field.h"
#include "screens/agent_chat/ui/mention_suggestion_list.h"
#include "support/column_shot_test.h"
#include "support/screenshots.h"
#include "support/themed_test.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

namespace tavrolo::agent_chat {
namespace {

using global_search::SearchDomain;
using global_search::SearchResult;

using ComposerMentionScreenshotTest = tavrolo::testing::ThemedTest;

// Returns the same three entries for every domain, which keeps the pictures repeatable.
QCoro::Task<std::vector<SearchResult>> storedRuns(SearchDomain domain)
{
    co_return std::vector<SearchResult>{
        {.id = "s1",
         .domain = domain,
         .displayName = "Morning run",
         .previewText = "10.2 km • 52 min"},
        {.id = "s2", .domain = domain, .displayName = "Intervals 6x800", .previewText = "8.1 km"},
        {.id = "s3",
         .domain = domain,
         .displayName = "Long run",
         .previewText = "21.1 km • 1 h 58"},
    };
}

AgentChatInputOptions mentionComposer(runtime::ServiceRegistry &services)
{
    AgentChatInputOptions options;
    options.hintText = QStringLiteral("Ask about your training…");
    options.onShowAttachmentDialog = [] {};
    options.mentionConfig = AgentMentionConfig{};
    // The typed query and the limit are dropped, so "mor" and "lon" get the same answer from the
    // search.
    options.mentionSearch = [](SearchDomain domain, std::optional<QString>, int) {
        return storedRuns(domain);
    };
    options.integrationsChipOverride = QStringList{"garmin", "oura"};
    // Only the address is stored, so the registry must outlive the composer.
    options.services = &services;
    return options;
}

// The closing Return takes the highlighted suggestion, which turns the typed mention into a chip.
void choose(AgentChatInputWidget &composer, const QString &typed)
{
    QTest::keyClicks(composer.field(), typed);
    QTest::keyClick(composer.field(), Qt::Key_Return);
}

/// 1280 × 800: a draft with two chips and the suggestion list open under it.
QImage shootMentionDraft()
{
    // Declared before the window, so it is destroyed after the window and the composer in it.
    runtime::ServiceRegistry services;
    QWidget window;
    QVBoxLayout *column = tavrolo::testing::themedColumnPage(window, {1280, 800});
    // At the foot of the window, as a chat holds it: the list opens above the field.
    column->setContentsMargins(160, 0, 160, 24);
    column->addStretch(1);
    auto *composer = new AgentChatInputWidget(mentionComposer(services), nullptr, &window);
    column->addWidget(composer);
    window.show();
    QApplication::setActiveWindow(&window);
    composer->field()->setFocus(Qt::OtherFocusReason);
    choose(*composer, QStringLiteral("Compare @training/mor"));
    QTest::keyClicks(composer->field(), QStringLiteral(" with @training/lon"));
    // The arrow keys move the highlight before Return, so the second chip is picked by keyboard
    // navigation and not just taken from the top.
    QTest::keyClick(composer->field(), Qt::Key_Down);
    QTest::keyClick(composer->field(), Qt::Key_Down);
    QTest::keyClick(composer->field(), Qt::Key_Return);
    // A bare "@" opens the suggestions once more and leaves them open for the picture.
    QTest::keyClicks(composer->field(), QStringLiteral(" and @"));
    tavrolo::testing::runFor(400);
    // Non-fatal checks are used because a fatal assertion cannot return from a function that
    // yields an image.
    EXPECT_EQ(composer->field()->chipCount(), 2);
    EXPECT_NE(composer->suggestionCard(), nullptr);
    const QWidget *attach = composer->findChild<QWidget *>(QStringLiteral("agent_chat_attach"));
    // The pointer is tested first, so a missing button is reported as a failure and not
    // dereferenced.
    EXPECT_TRUE(attach && attach->isVisible() && attach->width() > 0);
    return window.grab().toImage();
}

/// A narrow window: the idle composer folded, one with a draft unfolded.
QImage shootNarrowComposers()
{
    runtime::ServiceRegistry services;
    QWidget window;
    QVBoxLayout *column = tavrolo::testing::themedColumnPage(window, {420, 330});
    column->setContentsMargins(0, 0, 0, 0);
    auto *idle = new AgentChatInputWidget(mentionComposer(services), nullptr, &window);
    column->addWidget(idle);
    auto *expanded = new AgentChatInputWidget(mentionComposer(services), nullptr, &window);
    // The draft is what keeps this composer unfolded, since neither of the two has the focus.
    expanded->setDraftText(QStringLiteral("Plan an easy week"));
    column->addWidget(expanded);
    column->addStretch(1);
    window.show();
    // Nothing focused: the window's first field would take the focus and unfold.
    window.setFocusPolicy(Qt::StrongFocus);
    window.setFocus(Qt::OtherFocusReason);
    idle->field()->clearFocus();
    tavrolo::testing::runFor(400);
    EXPECT_TRUE(idle->isToolbarCollapsed());
    EXPECT_FALSE(expanded->isToolbarCollapsed());
    return window.grab().toImage();
}

TEST_F(ComposerMentionScreenshotTest, ShowsADraftWithTwoChipsAndTheOpenSuggestionsInLightAndDark)
{
    const QImage light = shootMentionDraft();
    // The switch comes before the second call, so the second window is built under the dark theme
    // from the start.
    m_theme->setDarkMode(true);
    const QImage dark = shootMentionDraft();
    // A grabbed image is measured in device pixels, so this also requires a device pixel ratio of
    // 1.
    ASSERT_EQ(light.size(), QSize(1280, 800));
    // Equal images would mean that the theme change never reached the composer.
    EXPECT_NE(light, dark);
    EXPECT_FALSE(
        tavrolo::testing::saveSideBySide(light, dark, QStringLiteral("chat_composer_mention.png"))
            .isEmpty());
}

TEST_F(ComposerMentionScreenshotTest, ShowsTheNarrowComposerFoldedAndUnfoldedInLightAndDark)
{
    const QImage light = shootNarrowComposers();
    m_theme->setDarkMode(true);
    const QImage dark = shootNarrowComposers();
    EXPECT_NE(light, dark);
    // The returned value is empty if the picture was not saved, so a failed write fails the test.
    EXPECT_FALSE(
        tavrolo::testing::saveSideBySide(light, dark, QStringLiteral("chat_composer_narrow.png"))
            .isEmpty());
}

} // namespace
} // namespace tavrolo::agent_chat
