/*
 * Runs the time range picker, its calendar and the date picker as real widgets in a shown window,
 * with clicks and key presses going to children found by object name. The window's width chooses
 * the layout: from 600 pixels on the quick ranges open in a popover, below that in a sheet.
 * Changes come back through the recorded reports or, for the date picker, as the answer of a task.
 * Popovers and sheets live in the overlay host, so the tests look for their content there. Events
 * are settled after an action because layout, opening and closing finish in the event loop.
 */
#include "common/date_pattern_source.h"
#include "overlay_test_window.h"
#include "runtime/service_registry.h"
#include "support/scoped_time.h"
#include "ui_kit/kit/form_factor.h"
#include "ui_kit/kit/time_range/range_calendar.h"
#include "ui_kit/kit/time_range/tavrolo_date_picker.h"
#include "ui_kit/kit/time_range/tavrolo_time_range_picker.h"
#include "ui_kit/kit/time_range/tavrolo_widget_time_range_picker_with_settings.h"
#include "ui_kit/kit/time_range/time_range_popovers.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <vector>

namespace tavrolo::kit {
namespace {

using common::DateTime;
using tavrolo::testing::settleEvents;
using testing::OverlayTestWindow;
using Range = widget_spec::TavroloTimeRange;
using Selection = widget_spec::TavroloTimeRangeQuickSelection;

// Serves both as the end of ranges that run to now and as the last day the date picker allows.
const DateTime pickerNow = DateTime::local(2024, 3, 20, 15, 30);

// Start and end lie in the same month, on days that the calendar tests do not tap, so a new
// selection cannot be mistaken for this one.
const Range customMarch{.start = DateTime::local(2024, 3, 1),
                        .end = DateTime::local(2024, 3, 10),
                        .type = Selection::Custom};

/// A picker in a shown window of the given width, with its reports recorded.
class PickerWindow
{
public:
    explicit PickerWindow(int width, const Range &range = customMarch)
        : m_window({width, 700})
    {
        auto *layout = new QVBoxLayout(m_window.window());
        picker = new TavroloTimeRangePicker(
            range,
            [this](const Range &reported) { reports.push_back(reported); },
            [] { return QStringLiteral("yyyy-MM-dd"); });
        // The layout gives the picker the window as its parent, so the raw pointer is valid only
        // as long as the window.
        layout->addWidget(picker);
        layout->addStretch(1);
        // Lets the layout reach its final width before a test looks at what is visible.
        settleEvents();
    }

    [[nodiscard]] OverlayHost *host() const { return m_window.host(); }

    [[nodiscard]] QWidget *find(const char *name) const
    {
        // Searches the whole tree below the window and returns null when no widget has the name.
        // Most callers use the result unchecked, so a renamed widget ends the test with a crash
        // instead of a failed expectation.
        return m_window.window()->findChild<QWidget *>(QString::fromLatin1(name));
    }

    TavroloTimeRangePicker *picker = nullptr;
    std::vector<Range> reports;

private:
    // Declared last and so destroyed first, while the reports that the picker's callback writes to
    // still exist.
    OverlayTestWindow m_window;
};

TEST(TimeRangePicker, At600PixelsTheToggleAndTheQuickRangePopoverAreShown)
{
    const tavrolo::testing::ScopedNow now(pickerNow);
    // The border itself is not a phone: 600.0 gets the wide layout, 599.9 the phone one.
    EXPECT_FALSE(isPhone(600.0));
    EXPECT_TRUE(isPhone(599.9));
    PickerWindow window(600);
    EXPECT_TRUE(window.find("time-range-show-typed-dates")->isVisible());
    EXPECT_FALSE(window.find("time-range-typed-dates")->isVisible());
    testing::clickCentre(window.find("time-range-quick-ranges"));
    settleEvents();
    EXPECT_TRUE(window.picker->isQuickRangeMenuOpen());
    auto rows = window.host()->findChildren<QWidget *>(QStringLiteral("quick-range-row"));
    ASSERT_EQ(rows.size(), 15);
    EXPECT_EQ(rows.front()->accessibleName(), QStringLiteral("Last 7 Days"));

    // The click closes the popover the rows belong to, so the pointers in rows must not be used
    // after it.
    testing::clickCentre(rows.front());
    settleEvents();
    EXPECT_FALSE(window.picker->isQuickRangeMenuOpen());
    ASSERT_EQ(window.reports.size(), 1u);
    EXPECT_EQ(window.reports.front().type, Selection::PastRolling7Days);
    EXPECT_EQ(window.reports.front().end, pickerNow);
}

TEST(TimeRangePicker, OnAPhoneTheQuickRangeButtonOpensTheSheetWithLastSevenDaysMarked)
{
    const tavrolo::testing::ScopedNow now(pickerNow);
    // One pixel below the border, which is enough to hide the toggle for typed dates as well.
    PickerWindow window(599);
    EXPECT_FALSE(window.find("time-range-show-typed-dates")->isVisible());
    EXPECT_FALSE(window.find("time-range-typed-dates")->isVisible());
    testing::clickCentre(window.find("time-range-quick-ranges"));
    settleEvents();
    auto *sheet = window.host()->findChild<QWidget *>(QStringLiteral("picker-sheet"));
    ASSERT_NE(sheet, nullptr);
    // The sheet is not the popover, and the flag speaks for the popover alone.
    EXPECT_FALSE(window.picker->isQuickRangeMenuOpen());
    // Looked up by type alone, so the check depends on the title being the first label that
    // findChild reaches in the sheet.
    auto *title = sheet->findChild<QLabel *>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("Quick ranges"));
    auto *first = sheet->findChild<QWidget *>(QStringLiteral("picker-row-0"));
    ASSERT_NE(first, nullptr);
    // The picker holds a custom range, which matches no quick range, and still row 0 is marked and
    // row 1 is not.
    EXPECT_TRUE(first->property("selected").toBool());
    EXPECT_FALSE(
        sheet->findChild<QWidget *>(QStringLiteral("picker-row-1"))->property("selected").toBool());

    // Rows count from zero, so this is the fourth one, the last 28 days.
    testing::clickCentre(sheet->findChild<QWidget *>(QStringLiteral("picker-row-3")));
    settleEvents();
    ASSERT_EQ(window.reports.size(), 1u);
    EXPECT_EQ(window.reports.front().type, Selection::PastRolling28Days);
}

TEST(TimeRangePicker, TypedDatesShowSaveAndCancelAndReportOnlyOnSave)
{
    const tavrolo::testing::ScopedNow now(pickerNow);
    // A range without dates leaves the start field empty, so the keys typed below make up the
    // whole text.
    PickerWindow window(
        900, Range{.start = std::nullopt, .end = std::nullopt, .type = Selection::AllTime});
    testing::clickCentre(window.find("time-range-show-typed-dates"));
    // Runs the event loop for 300 ms, so the panel has time to open before its visibility is
    // checked. The wait after saving does the same for closing.
    QTest::qWait(300);
    ASSERT_TRUE(window.find("time-range-typed-dates")->isVisible());
    // The named widget wraps the line edit, and key events have to go to the inner one.
    auto *start = window.find("time-range-start-field")->findChild<QLineEdit *>();
    ASSERT_NE(start, nullptr);
    // Save and cancel appear only with unsaved dates; opening the panel alone makes none.
    EXPECT_FALSE(window.find("time-range-save")->isVisible());
    QTest::keyClicks(start, QStringLiteral("2024-03-05"));
    settleEvents();
    EXPECT_TRUE(window.find("time-range-save")->isVisible());
    EXPECT_TRUE(window.find("time-range-cancel")->isVisible());
    EXPECT_EQ(window.picker->state().selectPlaceholder(), QStringLiteral("Custom"));
    EXPECT_TRUE(window.reports.empty());

    testing::clickCentre(window.find("time-range-save"));
    QTest::qWait(300);
    ASSERT_EQ(window.reports.size(), 1u);
    EXPECT_EQ(window.reports.front().start, DateTime::local(2024, 3, 5));
    EXPECT_FALSE(window.find("time-range-typed-dates")->isVisible());
}

TEST(TimeRangePicker, TheCalendarPopoverReportsAHalfRangeThenTheFinishedOne)
{
    const tavrolo::testing::ScopedNow now(pickerNow);
    PickerWindow window(900);
    window.picker->openCalendar();
    settleEvents();
    auto *panel = window.host()->findChild<TimeRangeCalendarPanel *>();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->calendar(), nullptr);
    // The range and the clock are both in March 2024, and the calendar opens with February as its
    // first month.
    EXPECT_EQ(panel->calendar()->firstShownMonth(), QDate(2024, 2, 1));
    EXPECT_EQ(panel->calendar()->selection(),
              (CalendarSelection{QDate(2024, 3, 1), QDate(2024, 3, 10)}));
    RangeCalendar *calendar = panel->calendar();
    // A finished range is already selected, so this tap starts a new one with an open end, which
    // is reported as running to now. The tap on 8 March then closes it.
    calendar->tapDay(QDate(2024, 3, 4));
    settleEvents();
    calendar->tapDay(QDate(2024, 3, 8));
    settleEvents();
    ASSERT_EQ(window.reports.size(), 2u);
    EXPECT_EQ(window.reports[0].end, pickerNow);
    EXPECT_EQ(window.reports[1].end, DateTime::local(2024, 3, 8));
    // The picker leaves the popover open; closing it reports nothing more.
    EXPECT_TRUE(window.picker->isCalendarOpen());
    // The finished range has been reported by now, so closing finds nothing new to send.
    window.host()->dismissAll();
    settleEvents();
    EXPECT_FALSE(window.picker->isCalendarOpen());
    EXPECT_EQ(window.reports.size(), 2u);
}

/// The screens' date pattern as a theme gives it.
class FixedDatePattern final : public common::DatePatternSource
{
public:
    // The pattern may hold a time part as well; the picker is expected to use only the date part
    // of it.
    explicit FixedDatePattern(QString pattern)
        : m_pattern(std::move(pattern))
    {}

    [[nodiscard]] QString datePattern() const override { return m_pattern; }

private:
    QString m_pattern;
};

TEST(TimeRangePickerWithSettings, UsesTheActiveThemesDateOnlyPattern)
{
    const tavrolo::testing::ScopedNow now(pickerNow);
    OverlayTestWindow window;
    // Reads the label from the first label button below the picker and takes for granted that
    // there is one.
    const auto labelOf = [](const TavroloWidgetTimeRangePickerWithSettings &picker) {
        return picker.findChild<TimeRangeLabelButton *>()->label();
    };
    auto &registry = runtime::ServiceRegistry::instance();
    // The registry is shared by the whole process. Removing the source first makes the plain
    // picker fall back to year, month, day whatever ran before.
    registry.remove<common::DatePatternSource>();
    // Lives on the stack although it has a parent. Being declared after the window it is destroyed
    // first and leaves the parent's child list, so the window does not delete it again.
    TavroloWidgetTimeRangePickerWithSettings plain(customMarch, {}, window.window());
    EXPECT_EQ(labelOf(plain), QStringLiteral("2024-03-01 - 2024-03-10"));
    EXPECT_EQ(plain.picker()->state().startText(), QStringLiteral("2024-03-01"));

    registry.put<common::DatePatternSource>(
        std::make_shared<FixedDatePattern>(QStringLiteral("dd.MM.yyyy HH:mm")));
    // Built after the source is registered, so it picks up the new pattern. "dd.MM.yyyy HH:mm"
    // loses its time part and 1 March shows as 01.03.2024.
    TavroloWidgetTimeRangePickerWithSettings themed(customMarch, {}, window.window());
    EXPECT_EQ(labelOf(themed), QStringLiteral("01.03.2024 - 10.03.2024"));
    EXPECT_EQ(themed.picker()->state().endText(), QStringLiteral("10.03.2024"));
    // Leaves no source behind for later tests. The checks above are EXPECTs, so a failing one does
    // not skip this line.
    registry.remove<common::DatePatternSource>();
}

TEST(RangeCalendar, EachArrowStepsAMonthAndTheCaptionHoldsOnlyTheNewControls)
{
    OverlayTestWindow window;
    // Opened with 20 March, but the shown month is named by its first day: one step forward gives
    // 1 April, not 20 April.
    auto *calendar =
        new RangeCalendar({.monthCount = 1, .openMonth = QDate(2024, 3, 20)}, window.window());
    // Qt does not show a child that is added to an already visible window until it is told to.
    calendar->show();
    settleEvents();

    struct Step
    {
        const char *arrow;
        QDate shown;
    };

    // Starting from March: April, May, then back to April, so both directions are covered.
    const Step steps[] = {{"calendar-next-month", QDate(2024, 4, 1)},
                          {"calendar-next-month", QDate(2024, 5, 1)},
                          {"calendar-previous-month", QDate(2024, 4, 1)}};
    for (const Step &step : steps) {
        SCOPED_TRACE(step.arrow);
        // Looked up anew for each step, because the previous press replaced the caption with its
        // arrows.
        const auto arrows = calendar->findChildren<QWidget *>(QString::fromLatin1(step.arrow));
        ASSERT_EQ(arrows.size(), 1);
        // The arrow rebuilds the caption it sits in during its own press.
        QTest::mouseClick(arrows.front(), Qt::LeftButton, {}, arrows.front()->rect().center());
        EXPECT_EQ(calendar->firstShownMonth(), step.shown);
        // Before the event loop turns: the old caption is no longer found in the calendar.
        for (const char *name :
             {"calendar-previous-month", "calendar-month", "calendar-year", "calendar-next-month"})
            EXPECT_EQ(calendar->findChildren<QWidget *>(QString::fromLatin1(name)).size(), 1)
                << name;
        // Gives the old caption's pending clean-up a chance to run before the next press.
        settleEvents();
    }
}

TEST(TavroloDatePicker, GreysOutDaysAfterTheLastAndCancelAnswersNoDate)
{
    const tavrolo::testing::ScopedNow now(pickerNow);
    OverlayTestWindow window;
    const QDate today = pickerNow.date();
    auto task = TavroloDatePicker::show(
        window.window(),
        {.initialDate = QDate(2024, 3, 5), .firstDate = QDate(2000, 1, 1), .lastDate = today});
    // The lambda acts while the dialog is open; finishWith then hands back what the task answered.
    const std::optional<QDate> answer = testing::finishWith(std::move(task), [&] {
        auto *calendar = window.find<RangeCalendar>(QStringLiteral("range-calendar"));
        // A failing ASSERT leaves only the lambda, not the test around it.
        ASSERT_NE(calendar, nullptr);
        EXPECT_EQ(calendar->selection().start, QDate(2024, 3, 5));
        EXPECT_TRUE(calendar->bounds().allows(today));
        EXPECT_FALSE(calendar->bounds().allows(today.addDays(1)));
        // 21 March is one day past the last date: the tap is ignored and the selection stays on 5
        // March.
        calendar->tapDay(today.addDays(1));
        EXPECT_EQ(calendar->selection().start, QDate(2024, 3, 5));
        calendar->tapDay(QDate(2024, 3, 12));
        EXPECT_EQ(calendar->selection().start, QDate(2024, 3, 12));
        // 12 March is selected at this point, so the empty answer shows that cancel drops a picked
        // day and does not return the initial one either.
        testing::clickCentre(window.find(QStringLiteral("date-picker-cancel")));
    });
    EXPECT_EQ(answer, std::nullopt);
}

TEST(TavroloDatePicker, OkAnswersThePickedDay)
{
    const tavrolo::testing::ScopedNow now(pickerNow);
    OverlayTestWindow window;
    auto task = TavroloDatePicker::show(window.window(),
                                        {.initialDate = QDate(2024, 3, 5),
                                         .firstDate = QDate(2000, 1, 1),
                                         .lastDate = pickerNow.date()});
    const std::optional<QDate> answer = testing::finishWith(std::move(task), [&] {
        // The tap only moves the selection; the confirm button turns it into the answer.
        window.find<RangeCalendar>(QStringLiteral("range-calendar"))->tapDay(QDate(2024, 3, 14));
        testing::clickCentre(window.find(QStringLiteral("date-picker-confirm")));
    });
    EXPECT_EQ(answer, QDate(2024, 3, 14));
}

} // namespace
} // namespace tavrolo::kit
