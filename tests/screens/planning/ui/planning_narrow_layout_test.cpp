// The planning page below 850 px: its layout and its three sheets.
#include "features/planning/data/planning_settings_repository.h"
#include "features/planning/data/planning_use_cases.h"
#include "features/planning/state/calendar_state.h"
#include "planning_page_fixture.h"
#include "runtime/tasks.h"
#include "screens/planning/ui/load_projection_card.h"
#include "screens/planning/ui/planning_mobile_layout.h"
#include "screens/planning/ui/planning_settings_sheet.h"
#include "screens/planning/ui/planning_templates_sheet.h"
#include "screens/planning/ui/schedule_session_sheet.h"
#include "screens/planning/ui/template_list_column.h"
#include "screens/planning/ui/template_list_item.h"
#include "support/screenshots.h"
#include "support/window_shots.h"
#include "tests/features/planning/planning_repository_stubs.h"
#include "ui_kit/kit/overlay/overlay_host.h"

#include <QFileInfo>
#include <QLabel>

namespace tavrolo::planning_ui {
namespace {

using planning::testing::waitFor;

/// A planned-session store that refuses every save.
class RefusingSaves final : public planning::testing::PlannedSessionRepositoryStub
{
public:
    // Reads succeed and find nothing, so saving is the one step that fails with this store.
    QCoro::Task<std::vector<planning::PlannedTrainingSession>> getPlannedSessions() override
    {
        co_return {};
    }

    QCoro::Task<std::vector<planning::PlannedTrainingSession>>
    getPlannedSessionsForDateRange(common::DateTime, common::DateTime) override
    {
        co_return {};
    }

    QCoro::Task<void> savePlannedSession(planning::PlannedTrainingSession) override
    {
        // The co_return below is not reached, but it makes this function a coroutine. The error
        // therefore travels in the returned task and surfaces where that is awaited, as a real
        // store's failure would.
        throw std::runtime_error("disk full");
        co_return;
    }
};

class PlanningNarrowLayoutTest : public PlanningPageFixture
{
protected:
    /// The shown widget of that name anywhere in the page's window.
    template<typename T = QWidget>
    T *shownInWindow(const QString &name) const
    {
        // The search starts at the navigator because sheets, dialogs and toasts open outside the
        // narrow layout. Hidden matches are skipped, since the wide content stays in the tree
        // while the narrow layout is shown. The result is null if nothing visible has the name,
        // and a page must be open when this is called.
        for (T *found : m_navigator->findChildren<T *>(name)) {
            if (found->isVisible())
                return found;
        }
        return nullptr;
    }

    // Opens a page and waits until its narrow layout is on screen. The check is an EXPECT because
    // gtest's ASSERT needs a function that returns void. The layout belongs to the page, so the
    // reference must not be used after m_navigator.reset().
    planning::PlanningMobileLayout &openNarrow(int width = 700)
    {
        PlanningPage &page = openPage(width);
        EXPECT_TRUE(
            waitFor([&page] { return page.mobileLayout() && page.mobileLayout()->isVisible(); }));
        return *page.mobileLayout();
    }

    // Collects toasts whether visible or not, so callers ask whether a text is contained and do
    // not compare the whole list.
    [[nodiscard]] QStringList toasts() const
    {
        QStringList texts;
        for (const QLabel *toast :
             m_navigator->findChildren<QLabel *>(QStringLiteral("toast-message")))
            texts << toast->text();
        return texts;
    }

    // The helper call above the return takes id and title alone, so the type is set afterwards,
    // inside a lambda that runs at once. The title leaves out the word bike, which the search test
    // relies on. Neither template is in the store until a test puts it there.
    planning::TrainingSessionTemplate m_bike = [] {
        auto made = planning::testing::workoutTemplate(QStringLiteral("t-bike"),
                                                       QStringLiteral("Sweet spot"));
        made.workoutType = planning::WorkoutType::bike;
        return made;
    }();
    planning::TrainingSessionTemplate m_run =
        planning::testing::workoutTemplate(QStringLiteral("t-run"), QStringLiteral("Easy run"));
};

// The hidden wide content, with its fixed sidebar, does not hold the window wide: narrowed to a
// phone's width it stands there, below the shell's own narrow width.
TEST_F(PlanningNarrowLayoutTest, TheNarrowLayoutLetsTheWindowNarrowToAPhonesWidth)
{
    planning::PlanningMobileLayout &layout = openNarrow();
    m_navigator->resize(360, 800);
    // Qt does not shrink a window below its minimum width. If the hidden sidebar still counted,
    // the width would stop above 360, and the message then names the minimum that held it.
    EXPECT_TRUE(waitFor([this] { return m_navigator->width() == 360; }))
        << m_navigator->width() << " wide, at least " << m_navigator->minimumWidth();
    EXPECT_TRUE(layout.isVisible());
    EXPECT_FALSE(shownInWindow(QStringLiteral("planning-content")));
}

TEST_F(PlanningNarrowLayoutTest, NarrowWindowsShowTheMonthGridOrTheWeekViewUnderACollapsedCard)
{
    planning::PlanningMobileLayout &layout = openNarrow();
    EXPECT_FALSE(shownInWindow(QStringLiteral("planning-content")));
    auto *card = layout.findChild<PlanningLoadProjectionCard *>();
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->isExpanded());
    EXPECT_TRUE(card->isCompact());
    planning::CalendarState &calendar = m_page->calendarState();

    struct Case
    {
        planning::CalendarViewMode mode;
        const char *view;
    };

    // The narrow layout has no year view, so year falls back to the month grid. Week stands
    // between year and month, which makes the last case a real switch back from the week view.
    for (const Case c : {Case{planning::CalendarViewMode::year, "planning-month-view"},
                         Case{planning::CalendarViewMode::week, "planning-week-view"},
                         Case{planning::CalendarViewMode::month, "planning-month-view"}}) {
        calendar.setViewMode(c.mode);
        EXPECT_TRUE(waitFor([&] { return shownInWindow(QString::fromLatin1(c.view)) != nullptr; }))
            << c.view;
        // The layout's own idea of its current view must agree with the widget found on screen.
        EXPECT_EQ(layout.calendarView()->objectName(), QString::fromLatin1(c.view));
    }
    // The narrow grid has no week-number column.
    for (QWidget *each : layout.findChildren<QWidget *>()) {
        // A hidden widget with such a name would be harmless; a visible one would mean the column
        // is shown.
        if (!each->isVisible())
            continue;
        EXPECT_FALSE(each->objectName().startsWith(QStringLiteral("planning-month-week-")))
            << each->objectName().toStdString();
    }
    // Wide again, the desktop page is back.
    m_navigator->resize(1280, 800);
    EXPECT_TRUE(waitFor([this] { return shownInWindow(QStringLiteral("planning-content")); }));
}

TEST_F(PlanningNarrowLayoutTest,
       TheScheduleSheetShowsItsConfirmAndStoresAPlainSessionAtTheCalendarsTime)
{
    storeTemplate(m_run);
    // Both widths must show the confirm and ignore it without a template. The pass at 500 stops
    // there, and the one at 700 goes on to store a session.
    for (const int width : {500, 700}) {
        SCOPED_TRACE(width);
        planning::PlanningMobileLayout &layout = openNarrow(width);
        layout.showScheduleSessionSheet();
        QWidget *confirm = nullptr;
        ASSERT_TRUE(waitFor([&] {
            // The pointer is set inside the polled condition, so after the wait it holds the
            // visible button for the clicks below.
            confirm = shownInWindow(QStringLiteral("planning-schedule-confirm"));
            return confirm != nullptr;
        })) <<
            [this] {
                // Runs when the wait has failed: the message then lists the names of the visible
                // widgets, to show what was on screen instead.
                QStringList names;
                for (QWidget *each : m_navigator->findChildren<QWidget *>())
                    if (each->isVisible() && !each->objectName().isEmpty())
                        names << each->objectName();
                return names.join(u' ').toStdString();
            }();
        // Without a template confirming does nothing.
        tavrolo::testing::clickCentre(confirm);
        // Nothing is expected to happen, so there is no condition to wait for; the pause gives a
        // wrong save or close time to show up.
        tavrolo::testing::runFor(100);
        EXPECT_TRUE(storedSessions().empty());
        EXPECT_NE(shownInWindow(QStringLiteral("planning-schedule-sheet")), nullptr);
        if (width == 500) {
            // Drops the window with its open sheet, so the next pass starts from a fresh page.
            m_navigator.reset();
            continue;
        }

        // Taken before the click because the sheet gives the session the calendar's current
        // moment, time of day included.
        const common::DateTime expected = m_page->calendarState().currentDate();
        tavrolo::testing::clickCentre(
            shownInWindow(QStringLiteral("planning-schedule-template-0")));
        tavrolo::testing::clickCentre(confirm);
        ASSERT_TRUE(waitFor([this] { return storedSessions().size() == 1; }));
        const planning::PlannedTrainingSession stored = storedSessions().front();
        EXPECT_EQ(stored.templateId, m_run.id);
        EXPECT_EQ(stored.status, planning::PlannedSessionStatus::scheduled);
        EXPECT_TRUE(stored.tagIds.empty());
        // The store keeps whole seconds.
        EXPECT_EQ(stored.scheduledDate.millisecondsSinceEpoch() / 1000,
                  expected.millisecondsSinceEpoch() / 1000);
        EXPECT_TRUE(
            waitFor([this] { return !shownInWindow(QStringLiteral("planning-schedule-sheet")); }));
        EXPECT_TRUE(waitFor([this] {
            return toasts().contains(QStringLiteral("Training session scheduled successfully"));
        }));
        // The calendar was reloaded: the session shows on its day.
        EXPECT_TRUE(waitFor([this, expected] {
            // Comparing ids ties the calendar's entry to the stored row, where a count of one
            // alone could be another session.
            const auto day = m_page->calendarState().getPlannedSessionsForDate(expected);
            return day.size() == 1 && day.front().id == storedSessions().front().id;
        }));
        m_navigator.reset();
    }
}

// The confirm lives in the sheet's header at every width: a resize of the open sheet, a second
// sheet at another width and a second page after a wider one all keep it.
TEST_F(PlanningNarrowLayoutTest, TheScheduleSheetKeepsItsConfirmAcrossResizesAndReopenings)
{
    storeTemplate(m_run);
    // Polls, because the confirm may appear a moment after the sheet opens or changes its layout.
    const auto confirmShown = [this] {
        return waitFor([this] {
            return shownInWindow(QStringLiteral("planning-schedule-confirm")) != nullptr;
        });
    };
    const auto resizeTo = [this](int width) {
        // The short run of the event loop lets the resize reach the layouts before anything is
        // looked up.
        m_navigator->resize(width, 800);
        tavrolo::testing::runFor(50);
    };
    planning::PlanningMobileLayout *layout = &openNarrow(700);
    layout->showScheduleSessionSheet();
    ASSERT_TRUE(confirmShown()) << "at 700";
    // From 700 the open sheet goes down to 500 and 360 and then back up, so widths are crossed in
    // both directions.
    for (const int width : {500, 360, 700}) {
        resizeTo(width);
        EXPECT_TRUE(confirmShown()) << "open sheet resized to " << width;
    }

    QWidget *sheet = shownInWindow(QStringLiteral("planning-schedule-sheet"));
    ASSERT_NE(sheet, nullptr);
    // Ends the sheet without confirming, so it stores nothing. The single session counted at the
    // end must come from the last sheet.
    kit::OverlayHost::finish(sheet);
    ASSERT_TRUE(
        waitFor([this] { return !shownInWindow(QStringLiteral("planning-schedule-sheet")); }));
    resizeTo(500);
    layout->showScheduleSessionSheet();
    EXPECT_TRUE(confirmShown()) << "second sheet at 500";

    // The old page and its layout are gone after this, so the pointer is set anew on the next line
    // before it is used.
    m_navigator.reset();
    layout = &openNarrow(500);
    layout->showScheduleSessionSheet();
    ASSERT_TRUE(confirmShown()) << "second page at 500";
    // The second page's confirm is its own: it stores through the shown sheet.
    tavrolo::testing::clickCentre(shownInWindow(QStringLiteral("planning-schedule-template-0")));
    tavrolo::testing::clickCentre(shownInWindow(QStringLiteral("planning-schedule-confirm")));
    EXPECT_TRUE(waitFor([this] { return storedSessions().size() == 1; }));
}

TEST_F(PlanningNarrowLayoutTest, AFailedScheduleClosesTheSheetReportsItAndReloadsNothing)
{
    storeTemplate(m_run);
    const auto refusing = std::make_shared<RefusingSaves>();
    const auto policy = std::make_shared<const usecases::StorageSyncPolicy>(nullptr, nullptr);
    // The refusing use case has to replace the registered one before the page opens, so that the
    // page schedules through it. The old entry is removed first.
    m_registry.remove<planning::SavePlannedTrainingSessionUseCase>();
    m_registry.put(
        std::make_shared<planning::SavePlannedTrainingSessionUseCase>(refusing, refusing, policy));
    planning::PlanningMobileLayout &layout = openNarrow();
    planning::CalendarState &calendar = m_page->calendarState();
    // The page's first load must be over before counting begins, and the pause below lets late
    // signals pass. Otherwise they would be counted as a reload after the failure.
    ASSERT_TRUE(waitFor([&] { return !calendar.isLoading(calendar.viewMode()); }));
    tavrolo::testing::runFor(200);
    int loads = 0;
    // The layout is the context object, so the connection ends with it.
    QObject::connect(&calendar, &planning::CalendarState::changed, &layout, [&] { ++loads; });

    layout.showScheduleSessionSheet();
    ASSERT_TRUE(
        waitFor([this] { return shownInWindow(QStringLiteral("planning-schedule-template-0")); }));
    tavrolo::testing::clickCentre(shownInWindow(QStringLiteral("planning-schedule-template-0")));
    tavrolo::testing::clickCentre(shownInWindow(QStringLiteral("planning-schedule-confirm")));
    EXPECT_TRUE(waitFor([this] {
        return toasts().contains(QStringLiteral("Failed to schedule training session"));
    }));
    // The sheet closes on failure as well; the toast is what tells the user that nothing was
    // scheduled.
    EXPECT_TRUE(
        waitFor([this] { return !shownInWindow(QStringLiteral("planning-schedule-sheet")); }));
    tavrolo::testing::runFor(200);
    // A reload would make the calendar emit changed, so no signal during the pause means no
    // reload.
    EXPECT_EQ(loads, 0);
}

TEST_F(PlanningNarrowLayoutTest, TheTemplatesSheetSearchesByTypeAndDeletesAfterAsking)
{
    // No templates: no search field, and the empty state invites to create one.
    {
        planning::PlanningMobileLayout &layout = openNarrow();
        layout.showTemplatesSheet();
        ASSERT_TRUE(
            waitFor([this] { return shownInWindow(QStringLiteral("planning-templates-sheet")); }));
        EXPECT_EQ(shownInWindow(QStringLiteral("planning-templates-sheet-search")), nullptr);
        EXPECT_NE(shownInWindow(QStringLiteral("planning-empty-create-template")), nullptr);
        // Between phone and desktop widths the sheet still comes in its frame, under its title.
        const auto *title =
            qobject_cast<QLabel *>(shownInWindow(QStringLiteral("sheet-page-title")));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), QStringLiteral("Templates"));
        // The first page was opened on an empty store; the templates stored next are shown by a
        // new page.
        m_navigator.reset();
    }
    storeTemplate(m_bike);
    storeTemplate(m_run);
    planning::PlanningMobileLayout &layout = openNarrow();
    layout.showTemplatesSheet();
    planning::PlanningTemplatesSheet *sheet = nullptr;
    // The sheet can be on screen before its list is filled, so both are waited for. The null check
    // comes first because the sheet may not have been found yet.
    ASSERT_TRUE(waitFor([&] {
        sheet = shownInWindow<planning::PlanningTemplatesSheet>(
            QStringLiteral("planning-templates-sheet"));
        return sheet && sheet->list().items().size() == 2;
    }));
    EXPECT_NE(shownInWindow(QStringLiteral("planning-templates-sheet-search")), nullptr);
    // Neither title nor description says bike: the workout type does.
    sheet->setSearchText(QStringLiteral("Bike"));
    ASSERT_EQ(sheet->list().items().size(), 1U);
    EXPECT_EQ(sheet->list().items().front()->shownTemplate().id, m_bike.id);
    // The narrow item carries Edit and Delete, no drag handle or tag field.
    planning::TemplateListItem *item = sheet->list().items().front();
    EXPECT_EQ(item->findChild<QWidget *>(QStringLiteral("template-drag-handle")), nullptr);
    EXPECT_EQ(item->findChild<QWidget *>(QStringLiteral("template-tag-field")), nullptr);

    tavrolo::testing::clickCentre(item->findChild<QWidget *>(QStringLiteral("template-delete")));
    ASSERT_TRUE(waitFor([this] { return shownInWindow(QStringLiteral("dialog-cancel")); }));
    tavrolo::testing::clickCentre(shownInWindow(QStringLiteral("dialog-cancel")));
    tavrolo::testing::runFor(100);
    // Cancelling must leave the store alone, so both templates are still there.
    EXPECT_EQ(storedTemplates().size(), 2U);

    // The item is taken from the list again, as the earlier pointer need not outlive a rebuild of
    // the list.
    item = sheet->list().items().front();
    tavrolo::testing::clickCentre(item->findChild<QWidget *>(QStringLiteral("template-delete")));
    ASSERT_TRUE(waitFor([this] { return shownInWindow(QStringLiteral("dialog-destructive")); }));
    tavrolo::testing::clickCentre(shownInWindow(QStringLiteral("dialog-destructive")));
    EXPECT_TRUE(waitFor(
        [this] { return toasts().contains(QStringLiteral("Template deleted successfully")); }));
    // Only the listed bike template is deleted; the run template, filtered out by the search, must
    // stay.
    ASSERT_EQ(storedTemplates().size(), 1U);
    EXPECT_EQ(storedTemplates().front().id, m_run.id);
}

// ---- Settings sheet

class PlanningSettingsSheetTest : public planning::testing::PlanningScreensFixture
{
protected:
    // Unlike the recording services of a pure stub, these save to and load from the fixture's
    // database. Both callbacks share one repository and keep it alive. An empty folder is allowed
    // and stands for an export path that is not available.
    planning::PlanningSettingsDialogServices services(QString folder)
    {
        const auto repository =
            std::make_shared<planning::PlanningSettingsRepository>(m_database, QString());
        planning::PlanningSettingsDialogServices made;
        made.save = [this, repository](planning::PlanningSettings settings) {
            // Counted before the write, so m_saves holds the attempts and not the successes.
            ++m_saves;
            return repository->savePlanningSettings(std::move(settings));
        };
        made.load = [repository] { return repository->loadPlanningSettings(); };
        made.applicationFolder = [folder] { return folder; };
        return made;
    }

    // The sheet loads its settings after it is shown. Waiting here means the tests read the loaded
    // values and not the ones it starts with.
    planning::PlanningSettingsSheet &openSheet(planning::PlanningSettingsDialogServices given)
    {
        auto *sheet =
            new planning::PlanningSettingsSheet(std::move(given), [this] { ++m_afterSaves; });
        showWindow(500, sheet);
        EXPECT_TRUE(waitFor([sheet] { return !sheet->isLoading(); }));
        return *sheet;
    }

    planning::PlanningSettings stored()
    {
        // Reads through a new repository, so the answer comes from the database and not from the
        // sheet. The temporary repository lives until the end of the full expression, which covers
        // the awaited load.
        return tavrolo::testing::awaitTask(
            planning::PlanningSettingsRepository(m_database, QString()).loadPlanningSettings());
    }

    int m_saves = 0;
    // Counts the sheet's after-save callback, which must stay at zero when a save is held back.
    int m_afterSaves = 0;
};

TEST_F(PlanningSettingsSheetTest, AFirstStartShowsEverythingOffAndSavingCreatesTheRow)
{
    planning::PlanningSettingsSheet &sheet = openSheet(services(m_appFolder.path()));
    EXPECT_EQ(sheet.workingSettings(), planning::PlanningSettings{});
    // The export box belongs to the Garmin export, which is off on a first start.
    EXPECT_FALSE(find(QStringLiteral("planning-settings-sheet-export")));
    // All switches off looks the same with and without a stored row. The update time tells them
    // apart: it is missing before the first save and set after it.
    EXPECT_FALSE(stored().updatedAt.has_value());
    tavrolo::testing::awaitTask(sheet.saveSettings());
    EXPECT_EQ(m_afterSaves, 1);
    EXPECT_TRUE(stored().updatedAt.has_value());
    EXPECT_FALSE(stored().intervalsPlannedSessionSyncEnabled);
}

TEST_F(PlanningSettingsSheetTest, SavingKeepsTheThreeSwitchesTheSheetCannotChange)
{
    planning::PlanningSettings before;
    before.garminExportEnabled = true;
    before.garminApiExportEnabled = true;
    before.appleWatchAutoExportEnabled = true;
    // Stored before the sheet opens, so its load finds the three switches on.
    tavrolo::testing::awaitTask(
        planning::PlanningSettingsRepository(m_database, QString()).savePlanningSettings(before));
    // Without an application folder the export box says so.
    planning::PlanningSettingsSheet &sheet = openSheet(services(QString()));
    EXPECT_NE(find(QStringLiteral("planning-settings-sheet-export")), nullptr);
    const auto *path = find<QLabel>(QStringLiteral("planning-settings-export-path"));
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->text(), QStringLiteral("Export path not available"));

    // Changes the one switch under test here. If the save wrote that switch alone and defaults for
    // the rest, the three others would come back off.
    sheet.setIntervalsPlannedSessionSyncEnabled(true);
    tavrolo::testing::awaitTask(sheet.saveSettings());
    const planning::PlanningSettings after = stored();
    EXPECT_TRUE(after.garminExportEnabled);
    EXPECT_TRUE(after.garminApiExportEnabled);
    EXPECT_TRUE(after.appleWatchAutoExportEnabled);
    EXPECT_TRUE(after.intervalsPlannedSessionSyncEnabled);
}

// Saving after a failed load would write every switch off, the three it cannot show too.
TEST_F(PlanningSettingsSheetTest, AfterAFailedLoadNothingIsSaved)
{
    planning::PlanningSettingsDialogServices failing = services(m_appFolder.path());
    // The unreachable co_return makes the lambda a coroutine, so the load fails when it is awaited
    // and not when it is called.
    failing.load = []() -> QCoro::Task<planning::PlanningSettings> {
        throw std::runtime_error("database is locked");
        co_return planning::PlanningSettings{};
    };
    planning::PlanningSettingsSheet &sheet = openSheet(std::move(failing));
    EXPECT_TRUE(sheet.loadFailed());
    EXPECT_FALSE(sheet.canSave());
    // After the failure the sheet holds plain defaults, which is why writing them would overwrite
    // real settings.
    EXPECT_EQ(sheet.workingSettings(), planning::PlanningSettings{});
    // Calls the save directly, past any disabled button, so the refusal has to sit in saveSettings
    // itself. The task still finishes normally.
    tavrolo::testing::awaitTask(sheet.saveSettings());
    EXPECT_EQ(m_saves, 0);
    EXPECT_EQ(m_afterSaves, 0);
}

// ---- Screenshots

TEST_F(PlanningSettingsSheetTest, ScreenshotsOfTheThreeSheetsInBothThemes)
{
    auto bike = planning::testing::workoutTemplate(QStringLiteral("t-bike"),
                                                   QStringLiteral("Sweet spot intervals"));
    bike.workoutType = planning::WorkoutType::bike;
    bike.garminWorkoutId = QStringLiteral("981");
    storeTemplate(bike);
    storeTemplate(
        planning::testing::workoutTemplate(QStringLiteral("t-run"), QStringLiteral("Easy run")));
    planning::PlanningSettings stored;
    stored.garminExportEnabled = true;
    stored.intervalsPlannedSessionSyncEnabled = true;
    // Stored first, so the settings sheet is pictured with its export box and the sync switch on.
    tavrolo::testing::awaitTask(
        planning::PlanningSettingsRepository(m_database, QString()).savePlanningSettings(stored));
    planning::CalendarState &calendar = startCalendar(common::DateTime::local(2026, 3, 4, 7, 30));
    // A QPointer turns null when its object is deleted, so the callbacks below hold no dangling
    // pointer to either state.
    const QPointer<planning::PlanningState> planning = m_state.get();
    const QPointer<planning::CalendarState> calendarRef = &calendar;
    const planning::PlanningSettingsDialogServices settings = services(m_appFolder.path());
    const std::shared_ptr<database::TavroloDatabase> database = m_database;

    struct Sheet
    {
        const char *file;
        std::function<void(QWidget &)> open;
    };

    // Each opener starts its sheet's task without awaiting it, since the sheet has to be open when
    // the picture is taken.
    const std::vector<Sheet> sheets{
        {"planning_schedule_sheet.png",
         [planning, calendarRef](QWidget &window) {
             runtime::fireAndForget(
                 planning::showScheduleSessionSheet(&window, planning, calendarRef),
                 QStringLiteral("schedule sheet"));
         }},
        {"planning_templates_sheet.png",
         [planning, database](QWidget &window) {
             runtime::fireAndForget(
                 planning::showPlanningTemplatesSheet(&window, planning, {.database = database}),
                 QStringLiteral("templates sheet"));
         }},
        {"planning_settings_sheet.png", [settings, planning](QWidget &window) {
             runtime::fireAndForget(
                 planning::showPlanningSettingsSheet(&window, settings, planning),
                 QStringLiteral("settings sheet"));
         }}};
    for (const Sheet &sheet : sheets) {
        const auto [light, dark] =
            tavrolo::testing::shootWindowInBothThemes(*m_theme, {500, 860}, sheet.open);
        // An EXPECT, so a picture that could not be written is reported by name while the
        // remaining sheets are still shot.
        EXPECT_TRUE(QFileInfo::exists(
            tavrolo::testing::saveSideBySide(light, dark, QString::fromLatin1(sheet.file))))
            << sheet.file;
    }
}

} // namespace
} // namespace tavrolo::planning_ui
