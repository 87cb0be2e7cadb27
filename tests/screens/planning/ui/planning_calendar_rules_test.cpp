/*
 * Checks the rules behind the planning calendar and its dialogs by calling them with fixed inputs
 * and comparing the returned values. Most tests loop over a table of cases and stream the input
 * into the failure message, so a broken row can be identified. The block tests follow one path:
 * TrainingBlockInputs goes through blockPreviewDays, whose days go with the chosen template ids
 * into blockGridLayout, which yields rows, legend and heading. Rules that need the current time
 * receive it as an argument, so results do not depend on the clock. The tests share no state; each
 * builds its own data.
 */
#include "screens/planning/ui/planning_calendar_rules.h"

#include "features/routes/route_plan.h"
#include "screens/planning/ui/planning_dialog_rules.h"

#include <gtest/gtest.h>

namespace tavrolo::planning {
namespace {

using common::DateTime;

// The parser returns a plain int, so 0 stands both for a typed zero and for input that is
// rejected. Callers cannot tell the two apart and can only treat 0 as no move.
TEST(PlanningCalendarRulesTest, BulkMoveReadsATrimmedWholeNumberWithinTenYears)
{
    // The bound is inclusive on both sides: 3650 and -3650 pass, 4000 and -3651 become 0.
    // Out-of-range text is dropped, not clamped to the bound. 2147483648 is one above the largest
    // 32-bit int, so it checks that overflow also ends as 0 and does not wrap to a negative shift.
    const struct
    {
        const char *typed;
        int days;
    } cases[] = {
        {" -2 ", -2},
        {"5", 5},
        {"abc", 0},
        {"0", 0},
        {"", 0},
        {"4000", 0},
        {"3650", 3650},
        {"-3650", -3650},
        {"-3651", 0},
        {"1.5", 0},
        {"2147483648", 0},
        {"99999999999", 0},
    };

    for (const auto &c : cases)
        EXPECT_EQ(bulkMoveDaysFrom(QString::fromLatin1(c.typed)), c.days) << c.typed;
}

TEST(PlanningCalendarRulesTest, SelectionCommandsAreOffWithoutASelectionAndTooltipsCountIt)
{
    const auto commands = planningCommands(false);
    // Asserted, not expected, because a wrong size should stop the test before back() is read
    // further down.
    ASSERT_EQ(commands.size(), 7u);
    QStringList off;
    for (const auto &entry : commands) {
        if (!entry.enabled)
            off << entry.label;
    }
    // QStringList equality compares order as well as content, so moving one of these three
    // commands in the list breaks the test even if the same ones stay disabled.
    EXPECT_EQ(off,
              (QStringList{QStringLiteral("Bulk move selected"),
                           QStringLiteral("Duplicate selected to next week"),
                           QStringLiteral("Delete selected")}));
    for (const auto &entry : planningCommands(true))
        EXPECT_TRUE(entry.enabled) << entry.label.toStdString();
    // The list is the one built without a selection, which shows that the view toggle stays
    // present and enabled there.
    EXPECT_EQ(commands.back().label, QStringLiteral("Toggle week/month"));

    // A count of 0 turns the tooltip into a hint to select something; a positive count is shown in
    // brackets instead.
    EXPECT_EQ(bulkMoveTooltip(0), QStringLiteral("Bulk move (select sessions)"));
    EXPECT_EQ(bulkMoveTooltip(3), QStringLiteral("Bulk move (3)"));
    EXPECT_EQ(duplicateWeekTooltip(0), QStringLiteral("Duplicate week (select sessions)"));
    EXPECT_EQ(duplicateWeekTooltip(3), QStringLiteral("Duplicate week (3)"));

    EXPECT_EQ(toggledViewMode(CalendarViewMode::week), CalendarViewMode::month);
    EXPECT_EQ(toggledViewMode(CalendarViewMode::month), CalendarViewMode::week);
    // Year view is not part of the two-way toggle, so toggling from it lands on week, after which
    // the toggle alternates between week and month.
    EXPECT_EQ(toggledViewMode(CalendarViewMode::year), CalendarViewMode::week);
}

TEST(PlanningCalendarRulesTest, BulkOutcomesAreInfoForNoneAndSuccessOtherwise)
{
    using kit::SnackbarType;

    // The count alone picks the snackbar type: 0 gives Info, 1 or more gives Success. The action
    // picks the wording, and the duplicate message also names next week as the target.
    const struct
    {
        BulkAction action;
        int count;
        BulkOutcomeNotice notice;
    } cases[] = {
        {BulkAction::deleted,
         0,
         {SnackbarType::Info, "Nothing deleted", "No sessions were deleted."}},
        {BulkAction::deleted,
         2,
         {SnackbarType::Success, "Sessions deleted", "Deleted 2 sessions."}},
        {BulkAction::duplicated,
         0,
         {SnackbarType::Info, "Nothing duplicated", "No sessions were duplicated."}},
        {BulkAction::duplicated,
         4,
         {SnackbarType::Success, "Sessions duplicated", "Duplicated 4 sessions to next week."}},
        {BulkAction::moved, 0, {SnackbarType::Info, "Nothing moved", "No sessions were moved."}},
        {BulkAction::moved, 1, {SnackbarType::Success, "Sessions moved", "Moved 1 sessions."}},
    };

    for (const auto &c : cases)
        EXPECT_EQ(bulkOutcomeNotice(c.action, c.count), c.notice) << c.notice.message.toStdString();
}

TEST(PlanningDialogRulesTest, APickedTimeKeepsTheDayAndAnEditKeepsEverythingButTheDates)
{
    const DateTime slot = DateTime::local(2026, 3, 4, 14, 30);
    // Setting the time a slot already has must give back an equal value, so confirming the picker
    // unchanged does not alter the session.
    EXPECT_EQ(withTimeOfDay(slot, QTime(14, 30)), slot);
    // The first call sets seconds to 33 and the second passes 18:45 with none. The result equals
    // 18:45 exactly, so seconds are replaced together with hours and minutes and do not leak from
    // the earlier time.
    EXPECT_EQ(withTimeOfDay(withTimeOfDay(slot, QTime(7, 5, 33)), QTime(18, 45)),
              DateTime::local(2026, 3, 4, 18, 45));

    // Differs from the slot on purpose, so a mix-up between creation time and scheduled time would
    // show.
    const DateTime now = DateTime::local(2026, 3, 1, 8);
    const PlannedTrainingSession made =
        newPlannedSession(QStringLiteral("id-1"), QStringLiteral("t-1"), slot, now);
    EXPECT_EQ(made.status, PlannedSessionStatus::scheduled);
    EXPECT_TRUE(made.tagIds.empty());
    // A new session has no modification date; rescheduledSession below is what sets it.
    EXPECT_FALSE(made.modifiedDate);
    EXPECT_FALSE(made.trainingBlockId);
    EXPECT_EQ(made.createdDate, now);

    // The fields a new session leaves empty or at their start value are filled here. Without that,
    // a reschedule that rebuilt the session from scratch would pass the comparisons below.
    PlannedTrainingSession stored = made;
    stored.status = PlannedSessionStatus::completed;
    stored.notes = QStringLiteral("hilly");
    stored.tagIds = {QStringLiteral("tag-a")};
    stored.garminScheduleId = QStringLiteral("g-9");
    stored.trainingBlockId = QStringLiteral("block-2");
    const DateTime later = DateTime::local(2026, 3, 4, 6, 15);
    // The reschedule takes the stored session, the new slot and the current time. Two dates
    // change: scheduledDate becomes the slot and modifiedDate becomes now. Status, notes, tags and
    // links must survive, even for a completed session.
    const PlannedTrainingSession moved = rescheduledSession(stored, later, now);
    EXPECT_EQ(moved.id, stored.id);
    EXPECT_EQ(moved.templateId, stored.templateId);
    EXPECT_EQ(moved.status, stored.status);
    EXPECT_EQ(moved.notes, stored.notes);
    EXPECT_EQ(moved.tagIds, stored.tagIds);
    EXPECT_EQ(moved.garminScheduleId, stored.garminScheduleId);
    EXPECT_EQ(moved.trainingBlockId, stored.trainingBlockId);
    EXPECT_EQ(moved.scheduledDate, later);
    EXPECT_EQ(moved.modifiedDate, now);

    // The first flag tells an edit from a new session, the second tells whether saving worked.
    EXPECT_EQ(scheduleOutcomeText(false, true),
              QStringLiteral("Training session scheduled successfully"));
    EXPECT_EQ(scheduleOutcomeText(true, false),
              QStringLiteral("Failed to update training session"));
    EXPECT_EQ(workoutTypeCaption(WorkoutType::xTrain), QStringLiteral("XTRAIN"));
}

// Here 0 is a valid count, so rejection needs its own value, std::nullopt, unlike the bulk move
// parser where both are 0. The accepted range runs from 0 to the given maximum inclusive: 10
// passes for sessions per day and 11 does not.
TEST(PlanningDialogRulesTest, BlockCountsTakeOnlyNumbersWithinTheirBound)
{
    const struct
    {
        const char *typed;
        int maximum;
        std::optional<int> value;
    } cases[] = {
        {"4", maxBlockWeeks, 4},
        {"0", maxBlockWeeks, 0},
        {"156", maxBlockWeeks, 156},
        {"157", maxBlockWeeks, std::nullopt},
        {"-1", maxBlockWeeks, std::nullopt},
        {"", maxBlockWeeks, std::nullopt},
        {"x2", maxBlockWeeks, std::nullopt},
        {"10", maxBlockSessionsPerDay, 10},
        {"11", maxBlockSessionsPerDay, std::nullopt},
        {"99999999999", maxBlockWeeks, std::nullopt},
    };

    for (const auto &c : cases)
        EXPECT_EQ(blockCountFrom(QString::fromLatin1(c.typed), c.maximum), c.value) << c.typed;
}

// One block and the grid it should produce; weeks counts seven-day spans from the start date, not
// calendar weeks.
struct GridCase
{
    const char *name;
    DateTime start;
    int weeks;
    BlockSchedulePattern pattern;
    int rows;
    int blanksInFirstRow;
};

// Rows run Monday to Sunday, so a block that starts midweek touches one calendar week more than
// its length. Four weeks from Wednesday 4 March are 28 days, split 5 + 7 + 7 + 7 + 2, which makes
// 5 rows with 2 blanks before the first day.
TEST(PlanningDialogRulesTest, TheGridHasOneRowPerTouchedWeekWithBlanksAroundTheBlock)
{
    const GridCase cases[] = {
        {"monday start", DateTime::local(2026, 3, 2), 4, BlockSchedulePattern::everyDay, 4, 0},
        {"wednesday start", DateTime::local(2026, 3, 4), 4, BlockSchedulePattern::everyDay, 5, 2},
        {"sunday start", DateTime::local(2026, 3, 8), 1, BlockSchedulePattern::weekdaysOnly, 2, 6},
    };
    // Explicit colours let the rest cell's fill be compared with a known value below.
    const BlockGridColours colours{QColor(Qt::gray), QColor(Qt::darkBlue)};
    for (const GridCase &c : cases) {
        TrainingBlockInputs inputs;
        inputs.startDate = c.start;
        inputs.weeks = c.weeks;
        inputs.pattern = c.pattern;
        inputs.templateIds = {QStringLiteral("a")};
        const auto layout = blockGridLayout(
            blockPreviewDays(inputs),
            inputs.templateIds,
            [](const QString &id) { return id; },
            colours);
        // Asserted so that front() is not called on an empty grid.
        ASSERT_EQ(static_cast<int>(layout.rows.size()), c.rows) << c.name;
        int blanks = 0;
        // A cell converts to false when no block day falls on it; a rest day is a filled cell and
        // is not counted as blank.
        for (const auto &cell : layout.rows.front())
            blanks += cell ? 0 : 1;
        EXPECT_EQ(blanks, c.blanksInFirstRow) << c.name;
        EXPECT_EQ(layout.heading, QStringLiteral("March 2026")) << c.name;
    }

    // The Sunday of a weekdays-only block rests; the last row of the Wednesday block ends on a
    // Tuesday.
    TrainingBlockInputs sunday;
    sunday.startDate = DateTime::local(2026, 3, 8);
    sunday.weeks = 1;
    sunday.pattern = BlockSchedulePattern::weekdaysOnly;
    sunday.templateIds = {QStringLiteral("a")};
    const auto sundayGrid = blockGridLayout(
        blockPreviewDays(sunday),
        sunday.templateIds,
        [](const QString &id) { return id; },
        colours);
    // Index 6 is Sunday. The cell must hold a day before it can be dereferenced in the next lines.
    ASSERT_TRUE(sundayGrid.rows.front()[6]);
    EXPECT_TRUE(sundayGrid.rows.front()[6]->isRestDay);
    EXPECT_EQ(sundayGrid.rows.front()[6]->fill, colours.rest);
    EXPECT_EQ(sundayGrid.rows.front()[6]->tooltip, QStringLiteral("2026-03-08 · Rest"));
}

TEST(PlanningDialogRulesTest, TemplatesCycleAndTakeTheirColoursInSelectionOrder)
{
    TrainingBlockInputs inputs;
    inputs.startDate = DateTime::local(2026, 3, 2);
    inputs.weeks = 1;
    // Toggling an id that is not in the list appends it, so the selection order is C, A, B and not
    // alphabetical.
    for (const char *id : {"C", "A", "B"})
        toggleTemplateSelection(inputs.templateIds, QString::fromLatin1(id));
    const auto name = [](const QString &id) -> QString { return QStringLiteral("Workout ") + id; };
    const auto layout = blockGridLayout(blockPreviewDays(inputs), inputs.templateIds, name, {});
    ASSERT_EQ(layout.rows.size(), 1u);
    const auto &week = layout.rows.front();
    const QColor blue(0x64B5F6), green(0x81C784), orange(0xFFB74D);
    // Colour follows the position in the selection: C blue, A green, B orange. Seven days over
    // three templates wrap twice, so the seventh day is C again.
    const std::array<QColor, 7> fills{blue, green, orange, blue, green, orange, blue};
    for (std::size_t i = 0; i < 7; ++i) {
        ASSERT_TRUE(week[i]);
        EXPECT_EQ(week[i]->fill, fills[i]) << i;
    }
    EXPECT_EQ(week[1]->tooltip, QStringLiteral("2026-03-03 · Workout A"));
    // One entry for rest plus one per selected template, in selection order, even though this week
    // has no rest day.
    ASSERT_EQ(layout.legend.size(), 4u);
    EXPECT_EQ(layout.legend[0].label, QStringLiteral("Rest"));
    EXPECT_EQ(layout.legend[1], (BlockLegendEntry{QStringLiteral("Workout C"), blue}));
    // Index 6 gets the same colour as index 0, so the palette repeats and further templates still
    // receive a colour.
    EXPECT_EQ(blockTemplateColor(6), blue);

    // Taking A out and back moves it to the end of the cycle.
    toggleTemplateSelection(inputs.templateIds, QStringLiteral("A"));
    toggleTemplateSelection(inputs.templateIds, QStringLiteral("A"));
    // A was second in C, A, B. Removing it and adding it again gives C, B, A, which also changes
    // the colours and days of the templates.
    EXPECT_EQ(
        inputs.templateIds,
        (std::vector<QString>{QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("A")}));
}

TEST(PlanningDialogRulesTest, APreviewNeedsATemplateAndTheConfirmationNamesTheLastDay)
{
    TrainingBlockInputs inputs;
    inputs.startDate = DateTime::local(2026, 3, 2);
    // With no template selected there is nothing to cycle through, so the preview is empty even
    // though a start date is set.
    EXPECT_TRUE(blockPreviewDays(inputs).empty());
    inputs.templateIds = {QStringLiteral("a")};
    inputs.restEveryNDays = 2;
    inputs.keepRestDays = false;
    // The preview shows rest days as rest whatever the box says.
    const auto days = blockPreviewDays(inputs);
    ASSERT_EQ(days.size(), 28u);
    // With a rest every 2 days the second day, index 1, is the first rest day.
    EXPECT_TRUE(days[1].isRestDay);
    EXPECT_FALSE(blockToCreate(inputs).keepRestDays);

    // The last day is start + weeks * 7 - 1: 2 March plus 27 days is 29 March.
    EXPECT_EQ(blockConfirmationMessage(12, inputs.startDate, 4),
              QStringLiteral("Create 12 sessions from 2026-03-02 to 2026-03-29?"));
    // With 0 weeks the same sum ends one day before the start, so the message still forms without
    // a special case.
    EXPECT_EQ(blockConfirmationMessage(0, inputs.startDate, 0),
              QStringLiteral("Create 0 sessions from 2026-03-02 to 2026-03-01?"));
}

TEST(PlanningDialogRulesTest, RoutePlanPreviewMarksRestDaysByTheKeepBox)
{
    routes::RoutePlan plan;
    plan.routeName = QStringLiteral("Coast path");
    plan.title = QStringLiteral("Autumn block");
    plan.startDate = DateTime::local(2024, 10, 26);
    plan.durationDays = 9;
    plan.sessionsPerDay = 2;
    plan.restDayEvery = 3;
    // The label joins the route name and the plan title.
    EXPECT_EQ(routePlanEntryLabel(plan), QStringLiteral("Coast path · Autumn block"));

    // The start passed in decides the dates shown; the plan's own 2024 date must not appear in the
    // lines.
    const DateTime start = DateTime::local(2026, 3, 2);
    const auto kept = routePlanImportPreview(plan, start, true);
    const auto imported = routePlanImportPreview(plan, start, false);
    ASSERT_EQ(imported.size(), 9u);
    EXPECT_EQ(imported[0], (RoutePlanImportLine{"Day 1 · 2026-03-02", "2 sessions"}));
    for (std::size_t i = 0; i < 9; ++i) {
        // Days count from 1, so with restDayEvery = 3 the days 3, 6 and 9 are due for rest, at
        // indexes 2, 5 and 8. The flag changes just their text: "Rest" when kept, "Session day"
        // otherwise.
        const bool rest = (i + 1) % 3 == 0;
        EXPECT_EQ(imported[i].subtitle, rest ? QStringLiteral("Session day") : "2 sessions") << i;
        EXPECT_EQ(kept[i].subtitle, rest ? QStringLiteral("Rest") : "2 sessions") << i;
    }

    const DateTime now = DateTime::local(2026, 1, 1);
    // The order of preference is the date the user picked, then the plan's start, then now.
    EXPECT_EQ(effectiveRoutePlanStart(start, plan, now), start);
    EXPECT_EQ(effectiveRoutePlanStart(std::nullopt, plan, now), plan.startDate);
    EXPECT_EQ(effectiveRoutePlanStart(std::nullopt, std::nullopt, now), now);
}

// A title 15 px wide per pixel of font size: 300 at 20 px.
TEST(PlanningCalendarRulesTest, TheHeaderMovesItsControlsBelowBeforeTheTitleShrinks)
{
    // At full size the parts need 80 + 300 + 400 = 780 in one row, and 80 + 300 = 380 once the
    // controls have moved below.
    const PlanningHeaderParts parts{
        .navigation = 80, .titleWidthAt = [](int pixels) { return 15 * pixels; }, .controls = 400};

    // The widths sit on both sides of each limit. At 379 the title has 299 left, and 299 / 15
    // rounds down to 19 px; at 260 it has 180, which gives 12 px. At 100 just 20 remain, so the
    // size stops at the least allowed value instead of falling to 1.
    const struct
    {
        int width;
        PlanningHeaderLayout layout;
    } cases[] = {
        {1200, {.controlsOnOwnRow = false, .titlePixelSize = 20}},
        {780, {.controlsOnOwnRow = false, .titlePixelSize = 20}},
        {779, {.controlsOnOwnRow = true, .titlePixelSize = 20}},
        {380, {.controlsOnOwnRow = true, .titlePixelSize = 20}},
        {379, {.controlsOnOwnRow = true, .titlePixelSize = 19}},
        {260, {.controlsOnOwnRow = true, .titlePixelSize = 12}},
        {100, {.controlsOnOwnRow = true, .titlePixelSize = planningTitleLeastPixelSize}},
    };

    for (const auto &c : cases)
        EXPECT_EQ(planningHeaderLayout(c.width, parts), c.layout) << c.width;
    // An empty measuring function must be tolerated: the header keeps one row and the full title
    // size, since 80 + 100 fits in 300.
    EXPECT_EQ(planningHeaderLayout(300, {.navigation = 80, .titleWidthAt = {}, .controls = 100}),
              (PlanningHeaderLayout{.controlsOnOwnRow = false, .titlePixelSize = 20}));
}

} // namespace
} // namespace tavrolo::planning
