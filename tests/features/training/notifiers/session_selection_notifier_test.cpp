/*
 * Feeds SessionSelectionNotifier short scripts of start, update, end and clear calls and compares
 * the final range, the selecting flag and the number of changed signals. Each script is a list of
 * functions that run in order on a notifier of their own. Updates count only between a start and
 * an end; outside that span they change nothing and send no signal.
 */
#include "features/training/notifiers/session_selection_notifier.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace tavrolo::training_notifiers {
namespace {

using common::DateTime;

// All times share one fixed day, so hour and minute alone decide their order.
DateTime at(int hour, int minute)
{
    return DateTime::local(2024, 5, 1, hour, minute);
}

using Step = std::function<void(SessionSelectionNotifier &)>;

// The numbers are captured by value, since the step runs long after this function has returned.
Step start(int h, int m)
{
    return [=](SessionSelectionNotifier &n) { n.startSelection(at(h, m)); };
}

Step update(int h, int m)
{
    return [=](SessionSelectionNotifier &n) { n.updateSelection(at(h, m)); };
}

const Step end = [](SessionSelectionNotifier &n) { n.endSelection(); };
const Step clear = [](SessionSelectionNotifier &n) { n.clearSelection(); };

// A script and the state expected once its last step has run. Both ends are empty when nothing is
// selected.
struct SelectionCase
{
    const char *name;
    std::vector<Step> steps;
    std::optional<DateTime> start;
    std::optional<DateTime> end;
    bool selecting;
    int notifications;
};

// The counts follow the calls, not the changes: ending or clearing with nothing selected still
// notifies, and so does repeating an update. In backwardsSelectionIsOrdered, start at 10:05,
// update to 10:02 and end give three signals and the range 10:02 to 10:05.
TEST(SessionSelectionNotifierTest, OperationsGiveTheirStateAndNotifications)
{
    const SelectionCase cases[] = {
        {"idle", {}, std::nullopt, std::nullopt, false, 0},
        {"updateBeforeStart", {update(10, 2)}, std::nullopt, std::nullopt, false, 0},
        {"startSetsBothEnds", {start(10, 5)}, at(10, 5), at(10, 5), true, 1},
        {"backwardsSelectionIsOrdered",
         {start(10, 5), update(10, 2), end},
         at(10, 2),
         at(10, 5),
         false,
         3},
        {"forwardSelectionKeepsOrder",
         {start(10, 5), update(10, 7), update(10, 9), end},
         at(10, 5),
         at(10, 9),
         false,
         4},
        {"endRightAfterStart", {start(10, 5), end}, at(10, 5), at(10, 5), false, 2},
        {"updateAfterEndIsIgnored",
         {start(10, 5), update(10, 8), end, update(11, 0)},
         at(10, 5),
         at(10, 8),
         false,
         3},
        {"sameUpdateTwiceNotifiesTwice",
         {start(10, 5), update(10, 6), update(10, 6)},
         at(10, 5),
         at(10, 6),
         true,
         3},
        {"endWithoutSelection", {end}, std::nullopt, std::nullopt, false, 1},
        {"clearFromSelecting", {start(10, 5), clear}, std::nullopt, std::nullopt, false, 2},
        {"clearTwice", {clear, clear}, std::nullopt, std::nullopt, false, 2},
        {"startAgainBeginsNewSelection",
         {start(10, 5), update(10, 9), end, start(11, 0)},
         at(11, 0),
         at(11, 0),
         true,
         4},
    };
    for (const SelectionCase &c : cases) {
        SCOPED_TRACE(c.name);
        SessionSelectionNotifier notifier;
        QSignalSpy spy(&notifier, &SessionSelectionNotifier::changed);
        for (const Step &step : c.steps) {
            step(notifier);
        }
        EXPECT_EQ(notifier.selectionStart(), c.start);
        EXPECT_EQ(notifier.selectionEnd(), c.end);
        EXPECT_EQ(notifier.isSelecting(), c.selecting);
        // A selection exists exactly when there is a start, even if both ends are the same minute.
        EXPECT_EQ(notifier.hasSelection(), c.start.has_value());
        EXPECT_EQ(spy.count(), c.notifications);
    }
}

} // namespace
} // namespace tavrolo::training_notifiers
