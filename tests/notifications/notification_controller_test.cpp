/*
 * Checks when the notification controller drops its items: by timeout, by id, all at once, or with
 * its own destruction. Each test shows notifications, moves a manual clock and compares the titles
 * that are left, so nothing waits in real time. The clock also reports its pending timers, which
 * shows whether a removal was cancelled and not merely ignored.
 */
#include "notifications/notification_controller.h"

#include "runtime/clock.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <chrono>

namespace tavrolo::notifications {
namespace {

using namespace std::chrono_literals;

class NotificationControllerTest : public ::testing::Test
{
protected:
    [[nodiscard]] QStringList titles() const
    {
        QStringList shown;
        for (const NotificationItem &item : controller->items())
            shown << item.title;
        return shown;
    }

    // Comes before the controller, which is built from it; a test can still advance it after the
    // controller is gone.
    std::shared_ptr<runtime::ManualClock> clock = std::make_shared<runtime::ManualClock>();
    std::unique_ptr<NotificationController> controller =
        std::make_unique<NotificationController>(clock);
};

TEST_F(NotificationControllerTest, WithoutActionsItGoesAfterFiveSecondsWithActionsItStays)
{
    controller->show(QStringLiteral("Thanks. Your feedback was sent."),
                     QStringLiteral("Sent"),
                     NotificationType::Success);
    controller->show(QStringLiteral("Version 2 is ready"),
                     QStringLiteral("Update Available"),
                     NotificationType::Update,
                     std::vector<NotificationAction>{{QStringLiteral("Later"), [] {}}});
    // An empty action list is not the same as no list: it keeps the notification until it is
    // dismissed, just as real buttons do.
    controller->show(QStringLiteral("No buttons"),
                     QStringLiteral("Empty actions"),
                     NotificationType::Info,
                     std::vector<NotificationAction>{});

    EXPECT_EQ(titles(),
              (QStringList{QStringLiteral("Sent"),
                           QStringLiteral("Update Available"),
                           QStringLiteral("Empty actions")}));
    // Checks both sides of the limit: at 4999 ms all three are there, and one more millisecond
    // makes 5000 and removes only "Sent".
    clock->advance(4999ms);
    EXPECT_EQ(titles().size(), 3);
    clock->advance(1ms);
    EXPECT_EQ(titles(),
              (QStringList{QStringLiteral("Update Available"), QStringLiteral("Empty actions")}));
    clock->advance(60s);
    EXPECT_EQ(titles().size(), 2);
    controller->dismissAll();
    EXPECT_TRUE(controller->items().empty());
}

TEST_F(NotificationControllerTest, TwoShownInOneMillisecondAreDismissedOneAtATime)
{
    // The clock is not advanced between the three calls, so an id made from the time alone would
    // repeat, and dismissing by id could then hit the wrong item.
    controller->show(QStringLiteral("a"), QStringLiteral("First"), NotificationType::Success);
    controller->show(QStringLiteral("b"),
                     QStringLiteral("Second"),
                     NotificationType::Error,
                     std::vector<NotificationAction>{});
    controller->show(QStringLiteral("c"), QStringLiteral("Third"), NotificationType::Error);
    ASSERT_EQ(controller->items().size(), 3U);
    EXPECT_NE(controller->items()[0].id, controller->items()[1].id);
    EXPECT_NE(controller->items()[1].id, controller->items()[2].id);

    controller->dismiss(controller->items()[2].id);
    EXPECT_EQ(titles(), (QStringList{QStringLiteral("First"), QStringLiteral("Second")}));
    // The first one's removal takes only the first.
    clock->advance(5s);
    EXPECT_EQ(titles(), QStringList{QStringLiteral("Second")});
}

TEST_F(NotificationControllerTest, DismissingAnIdNotShownChangesNothing)
{
    controller->show(QStringLiteral("a"), QStringLiteral("First"), NotificationType::Success);
    // Created after show(), so it counts only signals caused by the dismiss below. An unknown id
    // must not make listeners rebuild.
    QSignalSpy spy(&controller->notifications(), &runtime::RxNotifier::changed);
    controller->dismiss(QStringLiteral("12345"));
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(titles(), QStringList{QStringLiteral("First")});
}

TEST_F(NotificationControllerTest, RemovalsStillPendingEndWithTheirController)
{
    controller->show(QStringLiteral("a"), QStringLiteral("First"), NotificationType::Success);
    controller->dismissAll();
    // dismissAll has to cancel the timers as well as clear the items.
    EXPECT_EQ(clock->pendingTimers(), 0);
    controller->show(QStringLiteral("b"), QStringLiteral("Second"), NotificationType::Success);
    EXPECT_EQ(clock->pendingTimers(), 1);
    controller.reset();
    EXPECT_EQ(clock->pendingTimers(), 0);
    // Moves past the time at which "Second" would have been removed; a timer still alive would
    // call into the destroyed controller.
    clock->advance(5s);
}

} // namespace
} // namespace tavrolo::notifications
