/*
 * Shows snackbars in a test window and checks their text, action button, lifetime and place in the
 * window. A manual clock stands in for the shared one, so a toast's time passes only when a test
 * advances it. The clock and the resolver for dismiss labels are global, and the fixture resets
 * both around each test. The last test goes through the notifier instead, which finds the window
 * by itself.
 */
#include "ui_kit/kit/notice/toaster.h"

#include "overlay_test_window.h"
#include "runtime/clock.h"
#include "ui_kit/kit/notice/notifier.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"

#include <QAbstractButton>
#include <QLabel>

#include <gtest/gtest.h>

namespace tavrolo::kit {
namespace {

class ToasterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_clock = std::make_shared<runtime::ManualClock>();
        // Must happen before a test shows a toast, so that its timer runs on the manual clock.
        runtime::Clock::setShared(m_clock);
        setTavroloSnackbarDismissLabelResolver({});
    }

    void TearDown() override
    {
        // The resolver outlives the fixture, so one left in place would change the labels in later
        // tests.
        setTavroloSnackbarDismissLabelResolver({});
        runtime::Clock::setShared(nullptr);
    }

    // Asks the toaster afresh at each call, because a new toast replaces the old widget and a kept
    // pointer would go stale.
    [[nodiscard]] QWidget *toast() const { return Toaster::of(m_window.window())->currentToast(); }

    [[nodiscard]] QString toastText() const
    {
        // With no toast the text is an empty string, so a missing toast fails a text comparison
        // and does not crash.
        auto *label =
            toast() ? toast()->findChild<QLabel *>(QStringLiteral("toast-message")) : nullptr;
        return label ? label->text() : QString();
    }

    [[nodiscard]] QAbstractButton *toastAction() const
    {
        return toast() ? toast()->findChild<QAbstractButton *>(QStringLiteral("toast-action"))
                       : nullptr;
    }

    // Declared before the window, so the clock outlives the widgets whose timers it drives.
    std::shared_ptr<runtime::ManualClock> m_clock;
    testing::OverlayTestWindow m_window;
};

TEST_F(ToasterTest, NextToastReplacesTheFirstAndGoesFiveSecondsLater)
{
    showTavroloErrorSnackbar(m_window.window(), QStringLiteral("  First  "));
    EXPECT_EQ(toastText(), "First");
    // The second toast appears at 3000 ms, so its five seconds end at 8000 ms.
    m_clock->advance(std::chrono::milliseconds(3000));
    showTavroloSuccessSnackbar(m_window.window(), QStringLiteral("Second"));
    EXPECT_EQ(toastText(), "Second");
    tavrolo::testing::settleEvents();
    EXPECT_EQ(m_window.window()->findChildren<QLabel *>(QStringLiteral("toast-message")).size(), 1);

    // The clock goes from 3000 to 7999 ms, past the 5000 ms mark counted from the first toast. The
    // second must survive that and go at 8000 ms exactly.
    m_clock->advance(std::chrono::milliseconds(4999));
    EXPECT_NE(toast(), nullptr);
    m_clock->advance(std::chrono::milliseconds(1));
    EXPECT_EQ(toast(), nullptr);
}

TEST_F(ToasterTest, BlankMessageShowsNothing)
{
    // The message is trimmed before it is shown, as with "  First  " above, and here nothing is
    // left.
    showTavroloInfoSnackbar(m_window.window(), QStringLiteral("   "));
    EXPECT_EQ(toast(), nullptr);
}

TEST_F(ToasterTest, DismissLabelPerTypeAndFromTheResolver)
{
    showTavroloErrorSnackbar(m_window.window(), QStringLiteral("Failed"));
    ASSERT_NE(toastAction(), nullptr);
    EXPECT_EQ(toastAction()->text(), "Close");
    showTavroloSuccessSnackbar(m_window.window(), QStringLiteral("Saved"));
    EXPECT_EQ(toastAction()->text(), "OK");

    // A label from the resolver takes the place of the default for the type; it is read when a
    // toast is shown.
    setTavroloSnackbarDismissLabelResolver(
        [](const QWidget *, SnackbarType) -> std::optional<QString> {
            return QStringLiteral("Sulje");
        });
    showTavroloErrorSnackbar(m_window.window(), QStringLiteral("Failed"));
    EXPECT_EQ(toastAction()->text(), "Sulje");

    toastAction()->click();
    EXPECT_EQ(toast(), nullptr);
}

TEST_F(ToasterTest, CustomActionRunsThenCloses)
{
    bool ran = false;
    bool toastStillShownWhileRunning = false;
    showTavroloErrorSnackbar(m_window.window(),
                             QStringLiteral("Import failed"),
                             buildTavroloSnackbarActionButton(QStringLiteral("Retry"), [&] {
                                 ran = true;
                                 toastStillShownWhileRunning = toast() != nullptr;
                             }));
    ASSERT_NE(toastAction(), nullptr);
    EXPECT_EQ(toastAction()->text(), "Retry");
    toastAction()->click();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(toastStillShownWhileRunning);
    EXPECT_EQ(toast(), nullptr);
    tavrolo::testing::settleEvents();
    // The toast's own timer must be cancelled when the action closes it, or it would stay pending
    // on the clock.
    EXPECT_EQ(m_clock->pendingTimers(), 0);
}

TEST_F(ToasterTest, MessageIsPlainText)
{
    const QString markup = QStringLiteral("<b>server</b> <img src=x>");
    showTavroloErrorSnackbar(m_window.window(), markup);
    auto *label = toast()->findChild<QLabel *>(QStringLiteral("toast-message"));
    ASSERT_NE(label, nullptr);
    // Plain text keeps a message from outside from being rendered as markup or loading an image.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), markup);
}

TEST_F(ToasterTest, ToastStaysAboveDialogsAndLeavesTheWindowFree)
{
    showTavroloInfoSnackbar(m_window.window(), QStringLiteral("Hello"));
    auto *toaster = Toaster::of(m_window.window());
    EXPECT_TRUE(toaster->isVisible());
    EXPECT_LT(toaster->width(), m_window.window()->width());
    m_window.host()->open(new QWidget, {});
    const auto siblings = m_window.window()->children();
    // Qt keeps siblings in stacking order, the topmost last, so a higher index means the toaster
    // is drawn above the host and its dialog.
    EXPECT_GT(siblings.indexOf(toaster), siblings.indexOf(m_window.host()));
    m_window.host()->dismissAll();
}

} // namespace
} // namespace tavrolo::kit

namespace tavrolo::kit {
namespace {

TEST(NotifierTest, ShowsInTheShownWindowAndDropsWithoutOne)
{
    const Notifier notifier;
    {
        // Never shown, so it does not count as a target. The block ends its life before the real
        // window appears.
        QWidget hidden;
        notifier.showInfo(QStringLiteral("Nobody sees this"));
        EXPECT_EQ(hidden.findChild<Toaster *>(), nullptr);
    }
    testing::OverlayTestWindow window;
    notifier.showSuccess(QStringLiteral("Synced"));
    auto *toast = Toaster::of(window.window())->currentToast();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->findChild<QLabel *>(QStringLiteral("toast-message"))->text(), "Synced");
    // No manual clock here, so the toast is hidden by hand instead of by advancing time.
    Toaster::of(window.window())->hideToast();
}

} // namespace
} // namespace tavrolo::kit
