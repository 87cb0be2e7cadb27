/*
 * Checks how the week view turns sessions into drawn blocks and how its settings change them.
 * sessionBlockLayout sizes, colours and labels one session; weekDayBlocks filters and orders a
 * day's sessions by the current options, and weekBlockAt then finds the block under a point, so
 * drawing order and hit order must agree. The options are plain values: a toggle returns a changed
 * copy, and the menu entries are derived from whatever copy is passed in.
 */
#include "ui_kit/calendars/week_view_layout.h"

#include <gtest/gtest.h>

namespace tavrolo::calendars {
namespace {

using std::chrono::minutes;

// Builds a planned session whose TSS and split count are set, so that a missing extra line in a
// test comes from the block's height and not from missing data. Without a duration the field keeps
// its default.
CalendarSession planned(std::optional<minutes> duration, int hour = 7, int minute = 45)
{
    CalendarSession session;
    session.isPlanned = true;
    session.startTime = {hour, minute};
    if (duration)
        session.duration = *duration;
    session.tss = 62.4;
    session.splitCount = 5;
    return session;
}

TEST(WeekViewLayoutTest, BlocksAreSizedByDurationAndShowLinesThatFit)
{
    // An hour is 60 high, so a duration in minutes is also the height, with 24 as the least. A
    // session without a duration gets the height of an hour but no duration text. The extra lines
    // appear as height allows: none at 40, the TSS line at 45, and both at 60.
    const struct
    {
        std::optional<minutes> duration;
        double height;
        QStringList details;
        QStringList extra;
    } cases[] = {
        {minutes(10), 24, {}, {}},
        {std::nullopt,
         60,
         {QStringLiteral("07:45")},
         {QStringLiteral("TSS 62"), QStringLiteral("Splits 5")}},
        {minutes(45),
         45,
         {QStringLiteral("07:45"), QStringLiteral("45m")},
         {QStringLiteral("TSS 62")}},
        {minutes(60),
         60,
         {QStringLiteral("07:45"), QStringLiteral("1h")},
         {QStringLiteral("TSS 62"), QStringLiteral("Splits 5")}},
        {minutes(40), 40, {QStringLiteral("07:45"), QStringLiteral("40m")}, {}},
        {minutes(90),
         90,
         {QStringLiteral("07:45"), QStringLiteral("1h30m")},
         {QStringLiteral("TSS 62"), QStringLiteral("Splits 5")}},
    };

    for (const auto &c : cases) {
        const SessionBlockLayout block = sessionBlockLayout(planned(c.duration), false, true);
        // The start minute appears in the text but does not move the block: 07:45 still gives 7 *
        // 60 = 420.
        EXPECT_EQ(block.top, 7 * 60.0);
        EXPECT_EQ(block.height, c.height);
        // The height is printed to tell which row failed.
        EXPECT_EQ(block.details, c.details) << c.height;
        EXPECT_EQ(block.extraLines, c.extra) << c.height;
        EXPECT_EQ(block.color, QColor::fromRgba(0xFF2196F3));
    }
    // At 90 high every line would fit, so the empty lists here come from the last argument alone.
    const SessionBlockLayout hidden = sessionBlockLayout(planned(minutes(90)), false, false);
    EXPECT_TRUE(hidden.details.isEmpty());
    EXPECT_TRUE(hidden.extraLines.isEmpty());
}

TEST(WeekViewLayoutTest, ColoursFollowListAndStatus)
{
    CalendarSession completed = planned(minutes(40));
    completed.isPlanned = false;
    completed.isCompleted = true;
    completed.distanceMeters = 12340;
    // The copy is already not planned; clearing the completed flag as well leaves neither status
    // set, which is what counts as active.
    CalendarSession active = completed;
    active.isCompleted = false;
    EXPECT_EQ(sessionBlockLayout(completed, true, true).color, QColor::fromRgba(0xFF4CAF50));
    EXPECT_EQ(sessionBlockLayout(active, false, true).color, QColor::fromRgba(0xFFFF9800));
    // The distance becomes a third detail line, with 12340 metres rounded to one decimal in
    // kilometres. Shorter distances, such as 850.4 below, stay in whole metres.
    EXPECT_EQ(
        sessionBlockLayout(completed, true, true).details,
        (QStringList{QStringLiteral("07:45"), QStringLiteral("40m"), QStringLiteral("12.3 km")}));
    EXPECT_EQ(weekBlockDistanceText(850.4), QStringLiteral("850 m"));
    EXPECT_EQ(sessionStatusText(completed), QStringLiteral("Completed"));
    EXPECT_EQ(sessionStatusText(planned(minutes(1))), QStringLiteral("Planned"));
    EXPECT_EQ(sessionStatusText(active), QStringLiteral("Active"));
}

TEST(WeekViewLayoutTest, HoverCardsOpenLeftNearTheRightEdge)
{
    const QSizeF window(1200, 800);

    // These results fit a card 240 wide and 120 high with a gap of 8 and a margin of 16. Beside
    // the block at 1000 it would start at 1108 and leave the window, so it opens at 1000 - 8 - 240
    // = 752.
    const struct
    {
        QRectF block;
        QPointF expected;
    } cases[] = {
        {{100, 200, 100, 60}, {208, 200}},
        {{1000, 200, 100, 60}, {752, 200}},
        {{100, 750, 100, 60}, {208, 664}},
        {{100, 5, 100, 60}, {208, 16}},
    };

    for (const auto &c : cases)
        EXPECT_EQ(weekHoverCardPosition(c.block, window), c.expected) << c.block.x();
}

TEST(WeekViewLayoutTest, TimeLabelsAndShortNames)
{
    // The argument is minutes since midnight, so 23 * 60 is the last full hour of a day.
    EXPECT_EQ(timeLabelText(0), QStringLiteral("00:00"));
    EXPECT_EQ(timeLabelText(30), QStringLiteral("00:30"));
    EXPECT_EQ(timeLabelText(23 * 60), QStringLiteral("23:00"));
    EXPECT_EQ(shortWeekdayName(1), QStringLiteral("Mon"));
    EXPECT_EQ(shortWeekdayName(7), QStringLiteral("Sun"));
}

} // namespace
} // namespace tavrolo::calendars

namespace tavrolo::calendars {
namespace {

TEST(WeekViewOptionsTest, TheMenuNamesWhatEachChoiceWillDoAndFlipsIt)
{
    WeekViewOptions options;
    // Collects the labels in menu order. The checks by index below rely on that order staying
    // fixed: entry 2 is the session tap and entry 3 the planned sessions.
    const auto labels = [](const WeekViewOptions &shown) {
        QStringList texts;
        for (const WeekSettingsEntry &entry : weekSettingsEntries(shown))
            texts << entry.label;
        return texts;
    };
    EXPECT_EQ(labels(options),
              (QStringList{QStringLiteral("Hide Time Labels"),
                           QStringLiteral("Hide Session Details"),
                           QStringLiteral("Disable Session Tap"),
                           QStringLiteral("Hide Planned Sessions"),
                           QStringLiteral("Hide Completed Sessions")}));
    EXPECT_EQ(weekSettingsEntries(options)[2].glyph, 0xE1D7);
    // The result has to be assigned back, since the function returns the changed options.
    options = toggledWeekOption(options, QStringLiteral("toggle_planned"));
    options = toggledWeekOption(options, QStringLiteral("toggle_session_tap"));
    EXPECT_FALSE(options.showPlanned);
    EXPECT_FALSE(options.sessionTapEnabled);
    EXPECT_EQ(weekSettingsEntries(options)[3].label, QStringLiteral("Show Planned Sessions"));
    EXPECT_EQ(weekSettingsEntries(options)[3].glyph, 0xE0BB);
    EXPECT_EQ(weekSettingsEntries(options)[2].glyph, 0xE051);
    // An unknown id leaves the options as they were, so an unrecognised choice changes nothing.
    EXPECT_EQ(toggledWeekOption(options, QStringLiteral("other")), options);
}

TEST(WeekViewOptionsTest, DayBlocksDrawPlannedThenCompletedAndHideWhatIsOff)
{
    CalendarSession done;
    done.id = QStringLiteral("done");
    done.isCompleted = true;
    done.startTime = {7, 0};
    done.duration = std::chrono::minutes(60);
    CalendarSession plan = done;
    plan.id = QStringLiteral("plan");
    plan.isCompleted = false;
    plan.isPlanned = true;
    // The completed session comes first on purpose: the blocks must come back with the planned one
    // first, whatever the input order.
    const std::vector<CalendarSession> sessions{done, plan};

    const auto all = weekDayBlocks(sessions, {});
    ASSERT_EQ(all.size(), 2U);
    EXPECT_EQ(all[0].session->id, QStringLiteral("plan"));
    EXPECT_EQ(all[0].layout.color, QColor::fromRgba(0xFF2196F3));
    EXPECT_TRUE(all[1].fromCompletedList);
    // The two overlap: the completed one, drawn last, is the one under the pointer.
    EXPECT_EQ(weekBlockAt(all, 100, {50, 7 * 60 + 10}), 1);
    // The height matches both blocks, but x = 1 lies left of them, as they do not reach the edge
    // of the column.
    EXPECT_EQ(weekBlockAt(all, 100, {1, 7 * 60 + 10}), -1);
    // 6 * 60 = 360 is above the blocks' top at 420, and a miss is reported as -1.
    EXPECT_EQ(weekBlockAt(all, 100, {50, 6 * 60}), -1);

    const auto noPlanned = weekDayBlocks(sessions, {.showPlanned = false});
    ASSERT_EQ(noPlanned.size(), 1U);
    EXPECT_EQ(noPlanned[0].session->id, QStringLiteral("done"));
    EXPECT_TRUE(weekDayBlocks(sessions, {.showPlanned = false, .showCompleted = false}).empty());
}

} // namespace
} // namespace tavrolo::calendars
