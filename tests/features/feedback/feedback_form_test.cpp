/*
 * Drives the feedback form as a widget: a screenshot in both themes, the refusal of an empty
 * message, and the buttons while a message is being sent.
 */
#include "screens/feedback/ui/feedback_form.h"

#include "features/feedback/feedback_form_controller.h"
#include "support/screenshots.h"
#include "support/window_shots.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"

#include <gtest/gtest.h>

namespace tavrolo::feedback {
namespace {

class FeedbackFormTest : public tavrolo::testing::ThemedTest
{};

// A QCoro task starts at once and keeps running after its Task object is dropped, so the caller
// can ignore the result while the dialog stays open for the screenshot.
QCoro::Task<void> openDetached(QWidget *window)
{
    co_await showFeedbackDialog(window, QStringLiteral("/settings"));
}

TEST_F(FeedbackFormTest, ScreenshotOfTheDialogLightAndDark)
{
    const auto shots = tavrolo::testing::shootWindowInBothThemes(
        *m_theme, QSize(760, 720), [](QWidget &window) { openDetached(&window); });
    const QString path = tavrolo::testing::saveSideBySide(
        shots.first, shots.second, QStringLiteral("feedback_dialog.png"));
    EXPECT_FALSE(path.isEmpty());
}

TEST_F(FeedbackFormTest, AnEmptyMessageSendsNothingAndKeepsTheFormOpen)
{
    FeedbackForm form(std::nullopt);
    bool noticed = false;
    // Only a notice of failure sets the flag; a success would leave it false.
    form.controller().onNotice = [&noticed](const FeedbackNotice &notice) {
        noticed = !notice.success;
    };
    form.send();
    tavrolo::testing::runFor(50);
    EXPECT_TRUE(noticed);
    EXPECT_FALSE(form.controller().submitting());
}

TEST_F(FeedbackFormTest, WhileSendingTheFormHoldsOnlyTheDisabledButtons)
{
    FeedbackForm form(std::nullopt);
    // Setting true and then false checks both changes on one form, each leaving exactly one button
    // per name.
    for (const bool sending : {true, false}) {
        SCOPED_TRACE(sending ? "sending" : "sent");
        form.controller().submitting.set(sending);
        // Before the event loop turns: the buttons of the other state are no longer found.
        for (const char *name : {"feedbackCancel", "feedbackSend"}) {
            const auto buttons = form.findChildren<QWidget *>(QString::fromLatin1(name));
            ASSERT_EQ(buttons.size(), 1) << name;
            EXPECT_EQ(buttons.front()->isEnabled(), !sending) << name;
        }
    }
}

} // namespace
} // namespace tavrolo::feedback
