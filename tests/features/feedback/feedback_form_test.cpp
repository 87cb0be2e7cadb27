#include "features/feedback/ui/feedback_form.h"

#include "features/feedback/feedback_form_controller.h"
#include "support/screenshots.h"
#include "support/window_shots.h"
#include "tavrolo_ui_library/kit/dialog/tavrolo_dialog.h"

#include <gtest/gtest.h>

namespace tavrolo::feedback {
namespace {

class FeedbackFormTest : public tavrolo::testing::ThemedTest
{};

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
    form.controller().onNotice = [&noticed](const FeedbackNotice &notice) {
        noticed = !notice.success;
    };
    form.send();
    tavrolo::testing::runFor(50);
    EXPECT_TRUE(noticed);
    EXPECT_FALSE(form.controller().submitting());
}

} // namespace
} // namespace tavrolo::feedback
