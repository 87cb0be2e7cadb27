/*
 * Checks which entries the date menu lists and how they behave once an owner, a widget or a
 * service has gone. Entries and data services sit in a registry that belongs to the fixture, and
 * the menu is built by a coroutine task that reads them and asks the services for the day's data.
 * awaitTask turns that task into a plain list of items to compare. The fakes record how they were
 * called, so the tests also see what was loaded and not just what was listed.
 */
#include "screens/common_components/display_blocks/date_menu.h"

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

// Answers after a short sleep, so a task that awaits it stays suspended until the event loop
// turns. The test of a destroyed menu owner relies on that gap.
class FakeActivity final : public health_services::DailyActivitySummaries
{
public:
    QCoro::Task<std::vector<DailyActivitySummary>>
    getDailyActivitySummaryForDate(DateTime date) override
    {
        // Noted before the sleep, so a request counts from the moment it is made.
        asked.push_back(date);
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        // A copy: QCoro moves from a co_returned member, which would empty the fake.
        auto copy = summaries;
        co_return copy;
    }

    std::vector<DailyActivitySummary> summaries;
    std::vector<DateTime> asked;
};

// Has no suspension point, so its task is already complete when the caller receives it.
class FakeSleep final : public health_services::SleepDataAccess
{
public:
    QCoro::Task<std::vector<SleepNight>>
    getSleepForRange(DateTime start, DateTime end, bool longSleepOnly) override
    {
        // True only if the latest call asked for long sleep over a range whose two ends are equal.
        // Each call overwrites the result of the one before.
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
    static std::vector<QString> labels(const std::vector<kit::TavroloMenuItem> &items)
    {
        std::vector<QString> out;
        for (const auto &item : items)
            out.push_back(item.label);
        return out;
    }

    /// Registers activity and sleep data for the day.
    void registerDayData()
    {
        // The source names differ in case, "garmin" here and "Garmin" for sleep, and the expected
        // labels repeat each as it is written.
        m_activity->summaries = {{"garmin", m_day}, {"oura", m_day}};
        m_sleep->nights = {{"Garmin", m_day}};
        m_registry.put<health_services::DailyActivitySummaries>(m_activity);
        m_registry.put<health_services::SleepDataAccess>(m_sleep);
    }

    runtime::ServiceRegistry m_registry;
    const DateTime m_day = DateTime::local(2025, 3, 5);
    // Shared with the registry, so a test can change the data or read the recorded calls after
    // registration.
    std::shared_ptr<FakeActivity> m_activity = std::make_shared<FakeActivity>();
    std::shared_ptr<FakeSleep> m_sleep = std::make_shared<FakeSleep>();
};

QWidget *noPage(const auto &)
{
    return nullptr;
}

void noDialog(QWidget *, DateTime) {}

TEST_F(DateMenuTest, OnlyTheEntriesTheirOwnersInstalledAreListed)
{
    // The data is there for all cases, so an entry missing from a menu is missing because it is
    // not installed.
    registerDayData();

    const struct
    {
        const char *name;
        bool activity, sleep, tag, manual;
        std::vector<QString> expected;
    } cases[] = {
        // Nothing to act on: no menu at all, not a lone heading.
        {"none", false, false, false, false, {}},
        {"tags only", false, false, true, false, {"2025-03-05", "Assign tag"}},
        {"custom metrics only",
         false,
         false,
         false,
         true,
         {"2025-03-05", "Custom metric manual input"}},
        {"activity only",
         true,
         false,
         false,
         false,
         {"2025-03-05", "Open garmin activity", "Open oura activity"}},
        {"everything",
         true,
         true,
         true,
         true,
         {"2025-03-05",
          "Open garmin activity",
          "Open oura activity",
          "Open Garmin sleep",
          "Assign tag",
          "Custom metric manual input"}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one registry. Installing an empty view or dialog takes away what an
        // earlier case left: after "tags only", the next case must list no "Assign tag".
        installActivityDetailsEntry(m_registry,
                                    c.activity ? ActivityDetailsView(&noPage<DailyActivitySummary>)
                                               : ActivityDetailsView());
        installSleepDetailsEntry(
            m_registry, c.sleep ? SleepDetailsView(&noPage<SleepNight>) : SleepDetailsView());
        installAssignTagEntry(m_registry, c.tag ? DateDialog(&noDialog) : DateDialog());
        installManualInputEntry(m_registry, c.manual ? DateDialog(&noDialog) : DateDialog());
        QWidget context;
        const auto items = tavrolo::testing::awaitTask(
            getTavroloContextMenuItemsDefault(m_day, &context, m_registry));
        EXPECT_EQ(labels(items), c.expected);
        // The first item is the heading with the date, which must not be clickable. The "none"
        // case has no items, hence the check before indexing.
        if (!items.empty()) {
            EXPECT_FALSE(items[0].enabled);
        }
    }
    // The nights are loaded long only, and the summaries only while their entry is installed.
    EXPECT_TRUE(m_sleep->askedLongOnly);
    // Only "activity only" and "everything" install the activity entry, so five menus lead to two
    // requests.
    EXPECT_EQ(m_activity->asked.size(), 2u);
}

TEST_F(DateMenuTest, AnOwnersInstallOrRemovalLeavesTheOthersEntries)
{
    DateTime tagged;
    installAssignTagEntry(m_registry, [&tagged](QWidget *, DateTime date) { tagged = date; });
    installManualInputEntry(m_registry, &noDialog);
    removeDateMenuEntry(m_registry, DateMenuEntry::manualInput);
    // No sleep service is registered in this test, so this entry is installed yet adds no line to
    // the menu.
    installSleepDetailsEntry(m_registry, &noPage<SleepNight>);
    EXPECT_TRUE(isDateMenuEntryInstalled(m_registry, DateMenuEntry::assignTag));
    EXPECT_FALSE(isDateMenuEntryInstalled(m_registry, DateMenuEntry::manualInput));

    QWidget context;
    const auto items =
        tavrolo::testing::awaitTask(getTavroloContextMenuItemsDefault(m_day, &context, m_registry));
    ASSERT_EQ(labels(items), (std::vector<QString>{"2025-03-05", "Assign tag"}));
    // Index 0 is the heading, so the tag entry is at 1. Its action must pass on the day for which
    // the menu was built.
    items[1].action();
    EXPECT_EQ(tagged, m_day);
}

// A table rebuilt by a reload while its date menu was open: the entry opens its dialog on the
// table's window.
TEST_F(DateMenuTest, AnEntryPickedAfterItsWidgetWentOpensOnTheWindow)
{
    std::vector<QWidget *> openedOn;
    installAssignTagEntry(m_registry,
                          [&openedOn](QWidget *at, DateTime) { openedOn.push_back(at); });
    QWidget window;
    auto *table = new QWidget(&window);
    const auto items =
        tavrolo::testing::awaitTask(getTavroloContextMenuItemsDefault(m_day, table, m_registry));
    ASSERT_EQ(labels(items), (std::vector<QString>{"2025-03-05", "Assign tag"}));
    // Deleting the child also detaches it from the window, which goes on living and is what the
    // action must now use.
    delete table;
    items[1].action();
    EXPECT_EQ(openedOn, std::vector<QWidget *>{&window});
}

TEST_F(DateMenuTest, AMenuWhoseOwnerIsGoneGetsNothing)
{
    installActivityDetailsEntry(m_registry, &noPage<DailyActivitySummary>);
    // With an installed entry and a matching summary the menu would have lines, so the empty
    // result can only come from the lost widget.
    m_activity->summaries = {{"garmin", m_day}};
    m_registry.put<health_services::DailyActivitySummaries>(m_activity);
    auto context = std::make_unique<QWidget>();
    // A QCoro task starts running at the call, so it is already under way when the widget is
    // destroyed on the next line. Awaiting it afterwards lets it resume without its context.
    auto task = getTavroloContextMenuItemsDefault(m_day, context.get(), m_registry);
    context.reset();
    EXPECT_TRUE(tavrolo::testing::awaitTask(std::move(task)).empty());
}

} // namespace
} // namespace tavrolo::display_blocks
