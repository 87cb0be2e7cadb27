/*
 * Opens the explorer's batch confirmation dialog in a test window, checks its wording in light and
 * dark, and checks that its result is true for the confirm button alone. The dialog runs as a
 * task; finishWith takes that task together with the action that closes the dialog and hands back
 * the result.
 */
#include "screens/explorer/training/session_explorer_state.h"
#include "support/screenshots.h"
#include "support/themed_test.h"
#include "tests/ui_kit/kit/overlay_test_window.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

namespace tavrolo::explorer {
namespace {

using kit::testing::finishWith;
using kit::testing::OverlayTestWindow;
using kit::testing::pressButton;
using kit::testing::tapBarrier;

class BatchConfirmationDialogTest : public tavrolo::testing::ThemedTest
{};

// Gathers label and button texts from the overlay host, skipping hidden widgets, so that a text
// counts only when the user can see it.
QStringList shownTexts(const OverlayTestWindow &window)
{
    QStringList texts;
    for (const auto *label : window.host()->findChildren<QLabel *>()) {
        if (label->isVisible())
            texts << label->text();
    }
    for (const auto *button : window.host()->findChildren<QAbstractButton *>()) {
        if (button->isVisible())
            texts << button->text();
    }
    return texts;
}

TEST_F(BatchConfirmationDialogTest, OnlyAddSessionsConfirmsAndBothThemesAreShot)
{
    OverlayTestWindow window({1000, 700});
    const QString message = QStringLiteral("Add 21 running sessions to workbench?");
    std::vector<QImage> shots;
    for (const bool dark : {false, true}) {
        m_theme->setDarkMode(dark);
        // The task is kept in a variable because the dialog has to stay open while its texts are
        // read and the shot is taken; finishWith ends it afterwards.
        auto shown = showBatchConfirmationDialog(window.window(), message, 21);
        tavrolo::testing::settleEvents();
        const QStringList texts = shownTexts(window);
        for (const char *expected : {"Confirm Batch Add",
                                     "Add 21 running sessions to workbench?",
                                     "This will add 21 sessions to the workbench.",
                                     "Cancel",
                                     "Add Sessions"})
            EXPECT_TRUE(texts.contains(QString::fromLatin1(expected))) << expected;
        shots.push_back(window.window()->grab().toImage());
        EXPECT_TRUE(finishWith(
            std::move(shown), [&] { pressButton(window.find(QStringLiteral("dialog-confirm"))); }));
    }
    // Dismissing by the barrier counts as a refusal, the same as Cancel below.
    EXPECT_FALSE(finishWith(showBatchConfirmationDialog(window.window(), message, 21),
                            [&] { tapBarrier(window.host()); }));
    EXPECT_FALSE(finishWith(showBatchConfirmationDialog(window.window(), message, 21),
                            [&] { pressButton(window.find(QStringLiteral("dialog-cancel"))); }));
    // The loop runs light first, so shots[0] is light and shots[1] dark.
    EXPECT_FALSE(
        tavrolo::testing::saveSideBySide(shots[0], shots[1], "explorer_batch_confirmation.png")
            .isEmpty());
}

} // namespace
} // namespace tavrolo::explorer
