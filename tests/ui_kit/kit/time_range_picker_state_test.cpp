/*
 * Drives the picker's state object without a widget: a test builds a state from a starting range,
 * makes the calls that the fields, the menu and the calendar lead to, and checks the working range
 * beside the list of reports. The size of that list tells whether an action stayed local or
 * reached the parent. Quick selections and calendar selections are reported at once, while typed
 * dates wait for a save or for the calendar to close. The clock is fixed for the length of a test,
 * because open ranges are resolved against it.
 */
#include "ui_kit/kit/time_range/time_range_picker_state.h"

#include "support/scoped_time.h"
#include "ui_kit/kit_core/time_range_utils.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavrolo::kit {
namespace {

using common::DateTime;
using Range = TimeRangePickerState::Range;
using Selection = TimeRangePickerState::Selection;

// The time of day is not midnight, so an end that means "now" can be told from one that means the
// start of 20 March.
const DateTime fakeNow = DateTime::local(2024, 3, 20, 15, 30);

/// A state over a recorded list of reports, in the given date pattern.
class TimeRangePickerStateTest : public ::testing::Test
{
protected:
    // The report callback captures the fixture, so the state must not outlive the test. The
    // pattern is copied into its own closure.
    TimeRangePickerState make(const Range &range, QString pattern = QStringLiteral("yyyy-MM-dd"))
    {
        return TimeRangePickerState(
            range,
            [this](const Range &reported) { m_reports.push_back(reported); },
            [pattern] { return pattern; });
    }

    /// Types the text one character at a time, as the field reports it.
    static void typeStart(TimeRangePickerState &state, const QString &text)
    {
        // Starts at one character, so the empty text is never sent: "2024" arrives as "2", "20",
        // "202" and "2024".
        for (qsizetype i = 1; i <= text.size(); ++i)
            state.setStartText(text.left(i));
    }

    tavrolo::testing::ScopedNow m_now{fakeNow};
    std::vector<Range> m_reports;
};

TEST_F(TimeRangePickerStateTest, AQuickSelectionIsReportedWithItsDatesResolvedNow)
{
    auto state =
        make(Range{.start = std::nullopt, .end = std::nullopt, .type = Selection::AllTime});
    state.applyQuickSelection(Selection::PastRolling7Days);
    ASSERT_EQ(m_reports.size(), 1u);
    // A reference into m_reports: a further report could move the vector's storage, so it holds
    // only while the count stays at one.
    const Range &reported = m_reports.front();
    EXPECT_EQ(reported.type, Selection::PastRolling7Days);
    // Resolved under the same fixed clock, so both sides must agree to the minute.
    const widget_spec::DateTimeRange resolved =
        kit_core::tavroloWidgetTimeRangeFromQuickSelection(Selection::PastRolling7Days)
            .toDateTimeRange();
    EXPECT_EQ(reported.start, resolved.start);
    EXPECT_EQ(reported.end, resolved.end);
    EXPECT_EQ(resolved.end, fakeNow);
    EXPECT_EQ(state.selectPlaceholder(), QStringLiteral("Last 7 Days"));

    // The parent passes the range back: nothing more is reported, nor by choosing it again.
    state.setParentRange(reported);
    state.applyQuickSelection(Selection::PastRolling7Days);
    state.calendarPopoverClosed();
    EXPECT_EQ(m_reports.size(), 1u);
}

TEST_F(TimeRangePickerStateTest, TypedDatesChangeTheWorkingRangeButReportOnlyOnSave)
{
    const Range start{
        .start = std::nullopt, .end = std::nullopt, .type = Selection::PastRolling28Days};
    auto state = make(start);
    ASSERT_TRUE(state.endText().isEmpty());

    // No prefix of an unfinished date may touch the range, or the kind would flip to Custom at the
    // first key.
    typeStart(state, QStringLiteral("2024"));
    EXPECT_EQ(state.timeRange(), start);
    // Nine of the ten characters the pattern needs, so this is still not a date.
    typeStart(state, QStringLiteral("2024-03-0"));
    EXPECT_EQ(state.timeRange(), start);
    EXPECT_FALSE(state.hasUnsavedTypedDates());

    // The tenth character completes the date. Only the start is filled: the end field is empty, so
    // the end stays open.
    state.setStartText(QStringLiteral("2024-03-05"));
    EXPECT_EQ(state.timeRange().start, DateTime::local(2024, 3, 5));
    EXPECT_EQ(state.timeRange().end, std::nullopt);
    EXPECT_EQ(state.timeRange().type, Selection::Custom);
    EXPECT_EQ(state.selectPlaceholder(), QStringLiteral("Custom"));
    EXPECT_TRUE(state.hasUnsavedTypedDates());
    EXPECT_TRUE(m_reports.empty());

    // The report carries the working range as it stands, open end included, and saving also folds
    // the typed fields away.
    state.saveTypedDates();
    ASSERT_EQ(m_reports.size(), 1u);
    EXPECT_EQ(m_reports.front(), state.timeRange());
    EXPECT_FALSE(state.hasUnsavedTypedDates());
    EXPECT_FALSE(state.showsTypedDates());
}

TEST_F(TimeRangePickerStateTest, CancelPutsBackTheReportedRangeSoClosingReportsNothing)
{
    const Range given{.start = DateTime::local(2024, 1, 1),
                      .end = DateTime::local(2024, 1, 31),
                      .type = Selection::Custom};
    auto state = make(given);
    state.toggleTypedDates();
    state.setFieldFocus(true);
    // The last prefix is a full date, so the working range now starts on 15 January and differs
    // from the given one.
    typeStart(state, QStringLiteral("2024-01-15"));
    ASSERT_TRUE(state.hasUnsavedTypedDates());

    state.cancelTypedDates();
    EXPECT_EQ(state.timeRange(), given);
    EXPECT_EQ(state.startText(), QStringLiteral("2024-01-01"));
    EXPECT_EQ(state.endText(), QStringLiteral("2024-01-31"));
    EXPECT_EQ(state.selectPlaceholder(), QStringLiteral("Custom"));
    EXPECT_FALSE(state.hasUnsavedTypedDates());
    EXPECT_FALSE(state.showsTypedDates());

    // Closing reports a working range that the parent has not seen, so silence here proves that
    // cancel left none behind.
    state.calendarPopoverClosed();
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(TimeRangePickerStateTest, ClosingTheCalendarReportsAnUnreportedWorkingRange)
{
    auto state = make(Range::defaultTimeRange());
    // Set without a save, so only the closing of the calendar can bring this date to the parent.
    state.setEndText(QStringLiteral("2024-03-10"));
    EXPECT_TRUE(m_reports.empty());
    state.calendarPopoverClosed();
    ASSERT_EQ(m_reports.size(), 1u);
    EXPECT_EQ(m_reports.front().end, DateTime::local(2024, 3, 10));
    EXPECT_FALSE(state.isEditing());
}

TEST_F(TimeRangePickerStateTest, AHalfCalendarSelectionRunsToNowThenTheFinishedOneIsReported)
{
    auto state = make(Range::defaultTimeRange());
    // The first tap gives a start and no end. The report fills the end with the fixed now, 20
    // March 15:30, and the second tap replaces it with 8 March.
    state.applyCalendarSelection(DateTime::local(2024, 3, 4), std::nullopt);
    state.applyCalendarSelection(DateTime::local(2024, 3, 4), DateTime::local(2024, 3, 8));
    ASSERT_EQ(m_reports.size(), 2u);
    EXPECT_EQ(
        m_reports[0],
        (Range{.start = DateTime::local(2024, 3, 4), .end = fakeNow, .type = Selection::Custom}));
    EXPECT_EQ(m_reports[1],
              (Range{.start = DateTime::local(2024, 3, 4),
                     .end = DateTime::local(2024, 3, 8),
                     .type = Selection::Custom}));
    EXPECT_EQ(state.selectedQuickSelection(), Selection::Custom);
    EXPECT_EQ(state.startText(), QStringLiteral("2024-03-04"));
    EXPECT_EQ(state.endText(), QStringLiteral("2024-03-08"));
}

TEST_F(TimeRangePickerStateTest, FollowsAChangedParentRangeButKeepsUnsavedTypingOnAnEqualOne)
{
    const Range given =
        kit_core::tavroloWidgetTimeRangeFromQuickSelection(Selection::CurrentCalendarMonth);
    auto state = make(given);
    EXPECT_EQ(state.selectedQuickSelection(), Selection::CurrentCalendarMonth);
    // A bare kind leaves the fields as they were and shows its dates resolved.
    EXPECT_TRUE(state.startText().isEmpty());
    EXPECT_EQ(state.dateLabel(), QStringLiteral("2024-03-01 - 2024-03-20"));

    state.setStartText(QStringLiteral("2024-02-01"));
    const Range typed = state.timeRange();
    // Equal to the range the parent gave before, so it counts as no change and the typed start
    // survives. Without that rule a parent that passes its old range again would wipe the typing.
    state.setParentRange(given);
    EXPECT_EQ(state.timeRange(), typed);

    // No kind is given. A start with an open end is read as a range running to the current date,
    // while the range itself keeps its empty type.
    const Range other{
        .start = DateTime::local(2023, 5, 1), .end = std::nullopt, .type = std::nullopt};
    state.setFieldFocus(false);
    state.setParentRange(other);
    EXPECT_EQ(state.timeRange(), other);
    EXPECT_EQ(state.selectedQuickSelection(), Selection::CustomDynamicFromCurrentDate);
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(TimeRangePickerStateTest, TheFieldsAreNotOverwrittenWhileEditing)
{
    auto state = make(Range{.start = DateTime::local(2024, 1, 1),
                            .end = DateTime::local(2024, 1, 31),
                            .type = Selection::Custom},
                      QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(state.startText(), QStringLiteral("01.01.2024"));
    // Focus marks the fields as being edited, so the quick selection below changes the range but
    // not the text.
    state.setFieldFocus(true);
    state.applyQuickSelection(Selection::PreviousCalendarMonth);
    EXPECT_EQ(state.startText(), QStringLiteral("01.01.2024"));
    state.setFieldFocus(false);
    // With the focus gone, the refill writes the month before March 2024, which starts on 1
    // February.
    state.refillFields();
    EXPECT_EQ(state.startText(), QStringLiteral("01.02.2024"));
}

} // namespace
} // namespace tavrolo::kit
