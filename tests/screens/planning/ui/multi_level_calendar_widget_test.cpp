/*
 * Drives the calendar widget in a shown window and checks what a user would get: surfaces, toasts,
 * header layout and stored sessions. Most tests begin with showCalendar, which stores the data,
 * starts the calendar state and shows the widget, and selectAll then works on that same state.
 * Actions run asynchronously, so a test starts one, settles events, answers the dialog and waits
 * before reading the toast or the store. The last test builds its own page, because it needs
 * another date and a column whose width it can set.
 */
#include "screens/planning/ui/multi_level_calendar_widget.h"

#include "planning_screens_fixture.h"
#include "support/await_task.h"
#include "support/screenshots.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>

namespace tavrolo::planning {
namespace {

using common::DateTime;
using tavrolo::testing::settleEvents;

/// Stands in for the calendar views: one labelled widget per mode.
class LabelledViews final : public PlanningCalendarViewFactory
{
public:
    // Both modes share one object name, so a test finds whichever view is up and tells the mode by
    // its text. The view is returned without a parent.
    QWidget *makeView(CalendarViewMode mode, PlanningState &, CalendarState &) override
    {
        auto *view = new QLabel(mode == CalendarViewMode::week ? QStringLiteral("week view")
                                                               : QStringLiteral("month view"));
        view->setObjectName(QStringLiteral("test-view"));
        return view;
    }
};

class MultiLevelCalendarWidgetTest : public testing::PlanningScreensFixture
{
protected:
    /// Three planned sessions on 4, 5 and 6 March, the calendar on 4 March, shown 1440 wide.
    MultiLevelCalendarWidget &showCalendar(int width = 1440)
    {
        // The sessions refer to this template only by its id, so the two ids must match. Day 4
        // becomes session "s-4", a name that selectAll and the date checks spell out.
        storeTemplate(
            testing::workoutTemplate(QStringLiteral("t-run"), QStringLiteral("Easy run")));
        for (int day = 4; day <= 6; ++day)
            storeSession(testing::plannedOn(QStringLiteral("s-%1").arg(day),
                                            QStringLiteral("t-run"),
                                            DateTime::local(2026, 3, day, 7, 30)));
        CalendarState &calendar = startCalendar();
        m_widget = new MultiLevelCalendarWidget(&calendar, m_state.get(), m_views);
        showWindow(width, m_widget);
        return *m_widget;
    }

    void selectAll()
    {
        // Needs showCalendar first, which sets up the calendar and these ids. Selecting goes
        // through the state instead of clicks, and settling lets the toolbar catch up before the
        // caller looks at it.
        m_calendar->selectPlannedSessions(
            {QStringLiteral("s-4"), QStringLiteral("s-5"), QStringLiteral("s-6")});
        settleEvents();
    }

    /// Scheduled dates by session id.
    std::map<QString, QDate> scheduledDays()
    {
        // Keyed by id so that no test depends on the order the store returns. The time of day is
        // dropped, so moves compare as whole days.
        std::map<QString, QDate> days;
        for (const auto &stored : storedSessions())
            days[stored.id] = stored.scheduledDate.date();
        return days;
    }

    static QDate march(int day) { return {2026, 3, day}; }

    std::shared_ptr<LabelledViews> m_views = std::make_shared<LabelledViews>();
    // Null until showCalendar or the test itself creates the widget.
    MultiLevelCalendarWidget *m_widget = nullptr;
};

TEST_F(MultiLevelCalendarWidgetTest,
       TheShortcutOpensThePaletteWhoseSelectionCommandsAreInertWithout)
{
    MultiLevelCalendarWidget &widget = showCalendar();
    // Qt swaps Control and Meta on macOS, so trying both covers the shortcut on either kind of
    // keyboard.
    for (const auto modifier : {Qt::ControlModifier, Qt::MetaModifier}) {
        widget.setFocus();
        // The key goes to the widget holding focus, as a real key press would, and to the calendar
        // itself if nothing in the window has focus.
        QTest::keyClick(
            m_window.get()->focusWidget() ? m_window->focusWidget() : &widget, Qt::Key_K, modifier);
        settleEvents();
        ASSERT_EQ(openSurfaces(), 1) << modifier;
        QWidget *palette = find(QStringLiteral("planningCommandPalette"));
        ASSERT_NE(palette, nullptr);
        EXPECT_EQ(palette->window(), m_window.get());
        for (const char *inert : {"bulk_move", "duplicate_week", "delete"}) {
            auto *tile = find(QStringLiteral("planning_command_") + QString::fromLatin1(inert));
            ASSERT_NE(tile, nullptr) << inert;
            EXPECT_FALSE(tile->isEnabled()) << inert;
            // Clicking shows that the tile is inert as well as disabled. The count must stay at
            // one, the palette: a dialog opening on top would make it two, the palette closing
            // would make it zero.
            tavrolo::testing::clickCentre(tile);
            EXPECT_EQ(openSurfaces(), 1) << inert;
        }
        EXPECT_TRUE(toastText().isEmpty());
        // The palette must be gone before the second modifier is tried, or the count of one would
        // not show that this shortcut opened it.
        kit::OverlayHost::of(m_window.get())->dismissAll();
        settleEvents();
    }
    EXPECT_EQ(storedSessions().size(), 3u);

    // The palette's width is its own whatever the window.
    widget.openCommandPalette();
    settleEvents();
    QWidget *frame = find(QStringLiteral("dialog-kit"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->width(), 520);
}

TEST_F(MultiLevelCalendarWidgetTest, TheToolbarCountsTheSelectionAndDisablesItsActionsWithoutOne)
{
    showCalendar();
    auto *move = find(QStringLiteral("planning_action_bulk_move"));
    ASSERT_NE(move, nullptr);
    EXPECT_FALSE(move->isEnabled());
    // The kit shows no tooltip on a disabled button; the text stays its accessible name.
    EXPECT_EQ(move->accessibleName(), QStringLiteral("Bulk move (select sessions)"));
    selectAll();
    // Looked up again, so the test holds whether the toolbar keeps its buttons or rebuilds them
    // when the selection changes.
    move = find(QStringLiteral("planning_action_bulk_move"));
    auto *duplicate = find(QStringLiteral("planning_action_duplicate_week"));
    ASSERT_NE(duplicate, nullptr);
    EXPECT_TRUE(move->isEnabled());
    EXPECT_EQ(move->toolTip(), QStringLiteral("Bulk move (3)"));
    EXPECT_EQ(duplicate->toolTip(), QStringLiteral("Duplicate week (3)"));
    for (const char *key : {"planning_action_create",
                            "planning_action_import_route",
                            "planning_action_training_block",
                            "planning_action_command_palette"})
        EXPECT_NE(find(QString::fromLatin1(key)), nullptr) << key;
}

TEST_F(MultiLevelCalendarWidgetTest, BulkMoveTakesATrimmedCountWithinTenYearsAndIgnoresTheRest)
{
    MultiLevelCalendarWidget &widget = showCalendar();
    selectAll();

    // The cases share one window and store, so the ignored inputs come first and the one that
    // moves sessions comes last. With " -2 " the session of 5 March lands on 3 March and that of 6
    // March on 4 March. 4000 days is more than ten years, which is about 3650.
    const struct
    {
        const char *typed;
        int shift;
        const char *toast;
    } cases[] = {
        {"abc", 0, ""},
        {"0", 0, ""},
        {"4000", 0, ""},
        {" -2 ", -2, "Sessions moved: Moved 3 sessions."},
    };

    for (const auto &c : cases) {
        // Started without waiting for it to end, because the test itself has to fill in and
        // confirm the dialog.
        runtime::fireAndForget(widget.openBulkMoveDialog(), QStringLiteral("bulk move"));
        settleEvents();
        auto *field = find<kit::TavroloTextField>(QStringLiteral("bulk-move-days"));
        ASSERT_NE(field, nullptr) << c.typed;
        // Each opening starts again at 1, whatever the previous case typed.
        EXPECT_EQ(field->text(), QStringLiteral("1"));
        field->setText(QString::fromLatin1(c.typed));
        press(QStringLiteral("bulk-move-confirm"));
        // An ignored input has no toast to wait for, so the condition holds at once. The settling
        // that follows gives an unwanted toast the chance to show up before the text is compared.
        ASSERT_TRUE(testing::waitFor([&] { return c.shift == 0 || !toastText().isEmpty(); }))
            << c.typed;
        settleEvents(20);
        EXPECT_EQ(openSurfaces(), 0) << c.typed;
        EXPECT_EQ(toastText(), QString::fromUtf8(c.toast)) << c.typed;
        const auto days = scheduledDays();
        EXPECT_EQ(days.at(QStringLiteral("s-5")), march(5 + c.shift)) << c.typed;
        EXPECT_EQ(days.at(QStringLiteral("s-6")), march(6 + c.shift)) << c.typed;
    }
}

TEST_F(MultiLevelCalendarWidgetTest, ACancelledDeleteKeepsSelectionAndSessionsAConfirmedOneDeletes)
{
    MultiLevelCalendarWidget &widget = showCalendar();
    // With nothing selected no confirmation opens; the only answer is a toast.
    runtime::fireAndForget(widget.deleteSelected(), QStringLiteral("delete"));
    settleEvents();
    EXPECT_EQ(openSurfaces(), 0);
    EXPECT_EQ(toastText(), QStringLiteral("No sessions selected: Select planned sessions first."));

    selectAll();
    runtime::fireAndForget(widget.deleteSelected(), QStringLiteral("delete"));
    settleEvents();
    ASSERT_NE(find(QStringLiteral("dialog-kit-alert")), nullptr);
    press(QStringLiteral("dialog-cancel"));
    settleEvents(20);
    EXPECT_EQ(m_calendar->selectedPlannedSessionCount(), 3);
    EXPECT_EQ(storedSessions().size(), 3u);

    // The toast of the first call may still be up. Left there, it would satisfy the wait for a
    // non-empty text below, and the comparison would read the old message.
    kit::hideTavroloSnackbar(m_window.get());
    runtime::fireAndForget(widget.deleteSelected(), QStringLiteral("delete"));
    settleEvents();
    press(QStringLiteral("dialog-destructive"));
    // The store and the toast are waited for separately, since the toast need not be there at the
    // moment the last session goes.
    ASSERT_TRUE(testing::waitFor([&] { return storedSessions().empty(); }));
    ASSERT_TRUE(testing::waitFor([&] { return !toastText().isEmpty(); }));
    EXPECT_EQ(toastText(), QStringLiteral("Sessions deleted: Deleted 3 sessions."));
}

TEST_F(MultiLevelCalendarWidgetTest, TheToggleFadesToTheWeekOfTheCurrentDateAndBack)
{
    MultiLevelCalendarWidget &widget = showCalendar();
    m_calendar->setViewMode(CalendarViewMode::month);
    settleEvents();
    ASSERT_TRUE(testing::waitFor([&] {
        auto *view = find<QLabel>(QStringLiteral("test-view"));
        return view && view->text() == QStringLiteral("month view");
    }));
    widget.openCommandPalette();
    settleEvents();
    press(QStringLiteral("planning_command_toggle_view"));
    // The mode changes only once the month view has faded out.
    EXPECT_EQ(m_calendar->viewMode(), CalendarViewMode::month);
    ASSERT_TRUE(testing::waitFor([&] { return m_calendar->viewMode() == CalendarViewMode::week; }));
    // 4 March 2026 is a Wednesday, so its week starts on Monday 2 March.
    EXPECT_EQ(m_calendar->currentWeek(), DateTime::local(2026, 3, 2));
    // The mode is state and the view is a widget, so the new view gets its own wait after the mode
    // has changed.
    ASSERT_TRUE(testing::waitFor([&] {
        auto *view = find<QLabel>(QStringLiteral("test-view"));
        return view && view->text() == QStringLiteral("week view");
    }));
    widget.toggleWeekMonthView();
    ASSERT_TRUE(
        testing::waitFor([&] { return m_calendar->viewMode() == CalendarViewMode::month; }));
}

TEST_F(MultiLevelCalendarWidgetTest, NarrowWindowsTakeTheMobileHeader)
{
    MultiLevelCalendarWidget &widget = showCalendar(880);
    EXPECT_FALSE(widget.usesDesktopHeader());
    EXPECT_EQ(find(QStringLiteral("planning-desktop-header")), nullptr);
    EXPECT_NE(find(QStringLiteral("planning-mobile-header")), nullptr);
    // Resizing the open window must swap the headers without creating the widget again. The switch
    // lies somewhere between 880 and 1200; this test does not fix the exact width.
    m_window->resize(1200, 800);
    settleEvents();
    EXPECT_NE(find(QStringLiteral("planning-desktop-header")), nullptr);
    EXPECT_EQ(find(QStringLiteral("planning-mobile-header")), nullptr);
}

// The week from 28 December to 3 January has the longest title; the page's calendar column is
// as narrow as the least window (1000) leaves it beside both sidebars (250 and 300), or wider.
TEST_F(MultiLevelCalendarWidgetTest, TheHeaderShowsTheWholeTitleAndEveryControlAtEveryWidth)
{
    storeTemplate(testing::workoutTemplate(QStringLiteral("t-run"), QStringLiteral("Easy run")));
    // 30 December 2026 is a Wednesday, which puts the calendar in the week starting on Monday 28
    // December.
    CalendarState &calendar = startCalendar(DateTime::local(2026, 12, 30));
    calendar.setViewMode(CalendarViewMode::week);
    settleEvents();
    m_widget = new MultiLevelCalendarWidget(&calendar, m_state.get(), m_views);
    auto *page = new QWidget;
    auto *row = new QHBoxLayout(page);
    // Without margins or spacing the calendar gets exactly what the sidebars leave: a sidebar
    // width of 1040 in the 1440 window leaves 400.
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *sidebars = new QWidget(page);
    row->addWidget(sidebars);
    row->addWidget(m_widget, 1);
    showWindow(1440, page);
    ASSERT_TRUE(m_widget->usesDesktopHeader());

    // Only the column narrows while the window stays 1440 wide, and the desktop header is expected
    // even at 400. The header therefore follows the window's width, not the widget's. Steps of 25
    // also land on 450, the narrowest column the page can have.
    for (int width = 400; width <= 1300; width += 25) {
        sidebars->setFixedWidth(1440 - width);
        settleEvents();
        // Fails if the widget refuses to shrink to its column, which would make the widths in the
        // later messages wrong.
        ASSERT_EQ(m_widget->width(), width);
        QWidget *header = find(QStringLiteral("planning-desktop-header"));
        ASSERT_NE(header, nullptr) << width;
        auto *title = find(QStringLiteral("planning-title"));
        ASSERT_NE(title, nullptr);
        auto *label = title->findChild<QLabel *>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QStringLiteral("December 28 - January 3, 2026"));
        // Measured with the font the label has at this width, so a smaller font may make the title
        // fit. The least pixel size checked below limits how far that can go.
        const int needed = QFontMetrics(label->font()).horizontalAdvance(label->text());
        EXPECT_GE(title->width(), needed) << "the title is cut " << width << " wide";
        EXPECT_GE(label->font().pixelSize(), planningTitleLeastPixelSize);

        const QRect inHeader = header->rect();
        // Title and controls have different parents, so their rectangles are compared in the
        // header's coordinates. mapTo needs the header to be an ancestor of the widget.
        const auto rectOf = [header](QWidget *widget) {
            return QRect(widget->mapTo(header, QPoint(0, 0)), widget->size());
        };
        EXPECT_TRUE(inHeader.contains(rectOf(title))) << width;
        QWidget *controls = find(QStringLiteral("planning-header-controls"));
        ASSERT_NE(controls, nullptr);
        std::vector<QWidget *> shown{title};
        for (auto *control : controls->findChildren<QWidget *>()) {
            // findChildren also returns nested widgets. Only direct children count, since a part
            // inside a button would always overlap that button in the check below.
            if (!control->isVisible() || control->parentWidget() != controls)
                continue;
            EXPECT_TRUE(inHeader.contains(rectOf(control)))
                << control->objectName().toStdString() << " is cut " << width << " wide";
            shown.push_back(control);
        }
        // Nine is the title, already in the list, plus the eight controls.
        EXPECT_GE(shown.size(), 9u) << "two view buttons and six actions";
        if (width == 450 || width == 900)
            tavrolo::testing::saveScreenshot(m_widget->grab(QRect(0, 0, width, 120)).toImage(),
                                             QStringLiteral("planning_header_%1.png").arg(width));
        // Starting b after a compares each pair once and no widget with itself; nine widgets give
        // 36 pairs. Rectangles that merely touch do not intersect.
        for (std::size_t a = 0; a < shown.size(); ++a) {
            for (std::size_t b = a + 1; b < shown.size(); ++b)
                EXPECT_FALSE(rectOf(shown[a]).intersects(rectOf(shown[b])))
                    << shown[a]->objectName().toStdString() << " overlaps "
                    << shown[b]->objectName().toStdString() << " " << width << " wide";
        }
    }
}

} // namespace
} // namespace tavrolo::planning
