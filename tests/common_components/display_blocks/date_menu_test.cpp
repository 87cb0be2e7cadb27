/*
 * Builds the context menu of one day against fake health services and compares the labels in
 * order. The fakes go into the service registry under their interface types, the menu task is
 * awaited, and the fixture empties the registry after each test. One fake suspends before it
 * answers, which lets a test destroy the menu's owner while the task is still under way.
 */
#include "common_components/display_blocks/date_menu.h"

#include "runtime/service_registry.h"
#include "support/await_task.h"

#include <QWidget>
#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

namespace tavrolo::display_blocks {
namespace {

using common::DateTime;
using health_services::DailyActivitySummary;
using health_services::SleepNight;

class FakeActivity final : public health_services::DailyActivitySummaries
{
public:
    QCoro::Task<std::vector<DailyActivitySummary>>
    getDailyActivitySummaryForDate(DateTime date) override
    {
        asked.push_back(date);
        // The wait makes the call really suspend, so control returns to the caller before the menu
        // is complete. Without it the test that deletes the owner halfway could find the task
        // already finished.
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        // A copy: QCoro moves from a co_returned member, which would empty the fake.
        auto copy = summaries;
        co_return copy;
    }

    std::vector<DailyActivitySummary> summaries;
    std::vector<DateTime> asked;
};

class FakeSleep final : public health_services::SleepDataAccess
{
public:
    QCoro::Task<std::vector<SleepNight>>
    getSleepForRange(DateTime start, DateTime end, bool longSleepOnly) override
    {
        // The flag holds two conditions at once: long sleeps are asked for, and the range is a
        // single day, given as the same start and end.
        askedLongOnly = longSleepOnly && start == end;
        auto copy = nights;
        co_return copy;
    }

    std::vector<SleepNight> nights;
    bool askedLongOnly = false;
};

class DateMenuTest : public ::testing::Test
{
protected:
    void TearDown() override { runtime::ServiceRegistry::instance().deleteAll(); }

    // Keeps the labels in menu order, so one comparison covers the count, the order and the text.
    // The enabled state and the actions need checks of their own.
    static std::vector<QString> labels(const std::vector<kit::TavroloMenuItem> &items)
    {
        std::vector<QString> out;
        for (const auto &item : items)
            out.push_back(item.label);
        return out;
    }

    const DateTime m_day = DateTime::local(2025, 3, 5);
};

TEST_F(DateMenuTest, ADayWithoutDataHasTheHeadingAndTheTwoActions)
{
    QWidget context;
    const auto items =
        tavrolo::testing::awaitTask(getTavroloContextMenuItemsDefault(m_day, &context));
    EXPECT_EQ(labels(items),
              (std::vector<QString>{"2025-03-05", "Assign tag", "Custom metric manual input"}));
    // The heading is an item like the others and must be disabled, so that it cannot be chosen.
    EXPECT_FALSE(items[0].enabled);
}

TEST_F(DateMenuTest, SummariesAndNightsStandBetweenTheHeadingAndTheTagEntry)
{
    auto activity = std::make_shared<FakeActivity>();
    // The sources differ in case from the night below because the label repeats the source as it
    // is: "garmin" gives "Open garmin activity", while "Garmin" gives "Open Garmin sleep".
    activity->summaries = {{"garmin", m_day}, {"oura", m_day}};
    auto sleep = std::make_shared<FakeSleep>();
    sleep->nights = {{"Garmin", m_day}};
    auto &registry = runtime::ServiceRegistry::instance();
    registry.put<health_services::DailyActivitySummaries>(activity);
    registry.put<health_services::SleepDataAccess>(sleep);

    QWidget context;
    const auto items =
        tavrolo::testing::awaitTask(getTavroloContextMenuItemsDefault(m_day, &context));
    EXPECT_EQ(labels(items),
              (std::vector<QString>{"2025-03-05",
                                    "Open garmin activity",
                                    "Open oura activity",
                                    "Open Garmin sleep",
                                    "Assign tag",
                                    "Custom metric manual input"}));
    EXPECT_TRUE(sleep->askedLongOnly);

    DateTime tagged;
    // The view is installed after the menu was built, so the action has to find it when it is
    // called.
    installDateMenuViews({.assignTag = [&tagged](QWidget *, DateTime date) { tagged = date; }});
    // Index 4 is the tag entry: the heading is 0, the two activities are 1 and 2, and the night is
    // 3.
    items[4].action();
    EXPECT_EQ(tagged, m_day);
    // The installed callback holds a reference to the local `tagged`, so it has to be replaced
    // before this test returns.
    installDateMenuViews({});
}

TEST_F(DateMenuTest, AMenuWhoseOwnerIsGoneGetsNothing)
{
    auto activity = std::make_shared<FakeActivity>();
    activity->summaries = {{"garmin", m_day}};
    runtime::ServiceRegistry::instance().put<health_services::DailyActivitySummaries>(activity);
    auto context = std::make_unique<QWidget>();
    // A QCoro task starts running at once and has reached the wait in the fake when this call
    // returns. The widget is then deleted, and the rest of the task runs inside awaitTask. The
    // result must be empty, without even the heading.
    auto task = getTavroloContextMenuItemsDefault(m_day, context.get());
    context.reset();
    EXPECT_TRUE(tavrolo::testing::awaitTask(std::move(task)).empty());
}

} // namespace
} // namespace tavrolo::display_blocks
