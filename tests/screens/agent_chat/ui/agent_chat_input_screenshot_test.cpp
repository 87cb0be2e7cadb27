/*
 * Draws three composers in one column, empty, with a draft and busy, and saves the light and dark
 * pictures side by side. It checks that the pictures exist and differ, not what they look like.
 */
#include "screens/agent_chat/ui/agent_chat_input_widget.h"
#include "support/column_shot_test.h"
#include "support/screenshots.h"
#include "support/themed_test.h"

#include <QApplication>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavrolo::agent_chat {
namespace {

using ComposerScreenshotTest = tavrolo::testing::ThemedTest;

/// The composer empty, with a two-line draft and busy, one under the other.
QImage shootComposers()
{
    // The page owns the composers and lives on the stack, so each call builds new ones and the
    // picture must be grabbed before it returns.
    QWidget page;
    QVBoxLayout *column = tavrolo::testing::themedColumnPage(page, {720, 420});
    const QString hint = QStringLiteral("Ask about your training…");
    column->addWidget(new AgentChatInputWidget({.hintText = hint}, nullptr, &page));
    auto *draft = new AgentChatInputWidget({.hintText = hint}, nullptr, &page);
    draft->setDraftText(QStringLiteral("How did my long runs go this month?\nCompare with May."));
    column->addWidget(draft);
    column->addWidget(new AgentChatInputWidget(
        {.onCancel = [] {}, .isLoading = true, .showSendSpinner = true, .hintText = hint},
        nullptr,
        &page));
    column->addStretch(1);
    page.show();
    // Lets layout and animations run for a while, so that the grab does not catch the composers
    // half way.
    tavrolo::testing::runFor(300);
    return page.grab().toImage();
}

TEST_F(ComposerScreenshotTest, ShowsTheComposerEmptyWithADraftAndBusyInLightAndDark)
{
    const QImage light = shootComposers();
    // The theme changes between the two shots, and the second call builds its composers under it.
    m_theme->setDarkMode(true);
    const QImage dark = shootComposers();
    ASSERT_FALSE(light.isNull());
    EXPECT_NE(light, dark);
    const QString path =
        tavrolo::testing::saveSideBySide(light, dark, QStringLiteral("agent-chat-composer.png"));
    EXPECT_FALSE(path.isEmpty());
}

} // namespace
} // namespace tavrolo::agent_chat
