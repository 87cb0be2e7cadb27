/*
 * Shows notification cards over a page in a real window and checks their place, their buttons,
 * their stacking order and their look in both themes. Notifications are put in through the shared
 * controller, and the tests read the outcome from the widget tree by object name, so renaming
 * those objects breaks them. Time comes from a manual clock, which lets a test run out a card's
 * five seconds at once. After a change, pending events have to be settled before the cards are
 * read.
 */
#include "notifications/floating_notifications.h"

#include "notifications/notification_controller.h"
#include "runtime/clock.h"
#include "support/event_turns.h"
#include "ui_kit/gallery/themed_gallery_test.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/notice/toaster.h"
#include "ui_kit/kit/overlay/overlay_host.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavrolo::notifications {
namespace {

class FloatingNotificationsTest : public gallery::ThemedGalleryTest
{
protected:
    /// The window: an empty page wrapped in the notifications, shown at the size.
    std::unique_ptr<QWidget> makeWindow(QSize size)
    {
        auto window = std::make_unique<QWidget>();
        window->resize(size);
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        auto *page = new QLabel(QStringLiteral("Page content"));
        page->setAlignment(Qt::AlignCenter);
        // The window is the parent of the wrapper, and the page is handed to it, so destroying the
        // returned window ends the test's widgets while the controller lives on in the fixture.
        layout->addWidget(new FloatingNotifications(page, controller, window.get()));
        window->show();
        tavrolo::testing::settleEvents();
        return window;
    }

    /// The cards in the window's coordinates, top to bottom, with their titles.
    static std::vector<std::pair<QString, QRect>> cards(QWidget &window)
    {
        std::vector<std::pair<QString, QRect>> found;
        auto *stack = window.findChild<QWidget *>(QStringLiteral("notificationStack"));
        // Without a stack in the window the list is empty, which the tests read as no cards shown.
        if (!stack)
            return found;
        for (auto *card : stack->findChildren<QWidget *>(QStringLiteral("notificationCard"))) {
            // findChildren searches all levels and also returns hidden widgets, so a card counts
            // only if it is visible and sits directly in the stack.
            if (card->isVisible() && card->parent() == stack)
                found.emplace_back(
                    card->findChild<QLabel *>(QStringLiteral("notificationTitle"))->text(),
                    QRect(card->mapTo(&window, QPoint(0, 0)), card->size()));
        }
        return found;
    }

    /// A sent and a failed feedback's cards, in that order.
    void showFeedbackOutcomes()
    {
        controller->show(QStringLiteral("Thanks. Your feedback was sent."),
                         QStringLiteral("Feedback sent"),
                         NotificationType::Success);
        controller->show(QStringLiteral("Could not send feedback. Please try again later."),
                         QStringLiteral("Feedback failed"),
                         NotificationType::Error);
    }

    // Declared before the controller, because the controller's initializer uses it.
    std::shared_ptr<runtime::ManualClock> clock = std::make_shared<runtime::ManualClock>();
    std::shared_ptr<NotificationController> controller =
        std::make_shared<NotificationController>(clock);
};

TEST_F(FloatingNotificationsTest, CardsStackInTheCornerAndClosingOneLeavesTheOther)
{
    auto window = makeWindow({900, 600});
    showFeedbackOutcomes();
    tavrolo::testing::settleEvents();

    auto shown = cards(*window);
    ASSERT_EQ(shown.size(), 2U);
    EXPECT_EQ(shown[0].first, QStringLiteral("Feedback sent"));
    EXPECT_EQ(shown[1].first, QStringLiteral("Feedback failed"));
    // QRect::right() and bottom() are the last pixel inside the rectangle, so adding 1 gives the
    // true edge: 900 - 16 = 884 across and 600 - 16 = 584 down.
    EXPECT_EQ(shown[1].second.right() + 1, 900 - 16);
    EXPECT_EQ(shown[1].second.bottom() + 1, 600 - 16);
    EXPECT_EQ(shown[0].second.right(), shown[1].second.right());
    // The same pixel rule makes the free space top - bottom - 1, here 8 between the two cards.
    EXPECT_EQ(shown[1].second.top() - shown[0].second.bottom() - 1, 8);
    EXPECT_LE(shown[0].second.width(), 400);

    auto *stack = window->findChild<QWidget *>(QStringLiteral("notificationStack"));
    // findChild returns one match, and the checks below expect it to be the close button of the
    // upper card, "Feedback sent".
    stack->findChild<QAbstractButton *>(QStringLiteral("notificationClose"))->click();
    tavrolo::testing::settleEvents();
    shown = cards(*window);
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown[0].first, QStringLiteral("Feedback failed"));
    // The remaining card keeps its place at the bottom edge; the closed one leaves no gap below
    // it.
    EXPECT_EQ(shown[0].second.bottom() + 1, 600 - 16);
    // The error card was shown without actions, so it too goes after five seconds.
    clock->advance(std::chrono::seconds(5));
    tavrolo::testing::settleEvents();
    EXPECT_TRUE(cards(*window).empty());
}

TEST_F(FloatingNotificationsTest, ALongTitleWrapsWithinTheCardAndActionsRunTheirCallback)
{
    auto window = makeWindow({900, 600});
    int later = 0;
    controller->show(QStringLiteral("Version 2.0 is ready to install."),
                     QStringLiteral("Update Available: a very long title that has to wrap inside "
                                    "the card rather than widen it"),
                     NotificationType::Update,
                     std::vector<NotificationAction>{{QStringLiteral("Update Now"), [] {}},
                                                     {QStringLiteral("Later"), [&] { ++later; }}});
    tavrolo::testing::settleEvents();
    const auto shown = cards(*window);
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown[0].second.width(), 400);
    auto *stack = window->findChild<QWidget *>(QStringLiteral("notificationStack"));
    auto *close = stack->findChild<QWidget *>(QStringLiteral("notificationClose"));
    // The close button's right edge is 16 inside the card, and the card is 16 inside the window:
    // 900 - 16 - 16 = 868. A title that pushed the button outwards would fail here.
    EXPECT_EQ(close->mapTo(window.get(), QPoint(close->width(), 0)).x(), 900 - 16 - 16);
    const auto actions =
        stack->findChildren<QAbstractButton *>(QStringLiteral("notificationAction"));
    ASSERT_EQ(actions.size(), 2);
    actions[1]->click();
    EXPECT_EQ(later, 1);
    // Running an action does not dismiss the notification by itself; an action that should close
    // its card has to do so in its callback.
    EXPECT_EQ(controller->items().size(), 1U);
}

TEST_F(FloatingNotificationsTest, TheStackLiesAboveDialogsAndBelowToasts)
{
    auto window = makeWindow({900, 600});
    auto dialog = kit::TavroloDialog::confirm(window.get(),
                                              QStringLiteral("Delete?"),
                                              QStringLiteral("Gone for good."),
                                              QStringLiteral("Delete"));
    controller->show(
        QStringLiteral("m"), QStringLiteral("Over the dialog"), NotificationType::Info);
    kit::showTavroloInfoSnackbar(window.get(), QStringLiteral("A toast"));
    tavrolo::testing::settleEvents();
    // Qt paints sibling widgets in the order of the children list, so a higher index lies on top.
    const QObjectList &children = window->children();
    const auto indexOf = [&](QObject *child) { return children.indexOf(child); };
    auto *stack = window->findChild<QWidget *>(QStringLiteral("notificationStack"));
    // An empty name matches any object name, and the search is kept to direct children because
    // only siblings can be compared by index.
    auto *host = window->findChild<kit::OverlayHost *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(host, nullptr);
    // indexOf gives -1 for a widget that is not a direct child. The host is known to be one, so a
    // missing stack or toaster also fails these comparisons.
    EXPECT_GT(indexOf(stack), indexOf(host));
    EXPECT_GT(indexOf(kit::Toaster::of(window.get())), indexOf(stack));
}

TEST_F(FloatingNotificationsTest, CardsInLightAndDark)
{
    const QString path =
        shootInBothThemes(QStringLiteral("floating_notifications.png"), [&](QImage &shot) {
            // The controller outlives each window made here, so cards left by an earlier run of
            // this callback would otherwise appear in the next picture.
            controller->dismissAll();
            auto window = makeWindow({900, 520});
            showFeedbackOutcomes();
            controller->show(
                QStringLiteral("Tavrolo 2.0 is ready. It installs when the application restarts."),
                QStringLiteral("Update Available"),
                NotificationType::Update,
                std::vector<NotificationAction>{{QStringLiteral("Update Now"), [] {}},
                                                {QStringLiteral("Later"), [] {}}});
            gallery::runFor(100);
            shot = window->grab().toImage();
        });
    // Only the existence of the picture is checked; the colours are left to whoever looks at it.
    EXPECT_TRUE(QFileInfo::exists(path));
}

} // namespace
} // namespace tavrolo::notifications
