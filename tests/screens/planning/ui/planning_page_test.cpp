/*
 * Drives the planning page through its widgets and state objects, and checks what the user would
 * see along with what reaches the stores, the registry and the disk. Most tests store their data
 * first, open the page at a chosen width, wait for its asynchronous loading and then act. Where
 * the moment before loading or the life of a page matters, the page is constructed directly
 * instead of through openPage. Waits poll a condition with the event loop running, so an
 * expectation placed before one sees the state as it was before loading finished.
 */
#include "screens/planning/ui/planning_page.h"

#include "features/planning/data/planning_registration.h"
#include "features/planning/data/planning_settings_repository.h"
#include "features/planning/state/planning_page_hover_state.h"
#include "features/planning/state/planning_state.h"
#include "navigation/page_with_actions.h"
#include "navigation/root_navigator.h"
#include "planning_page_fixture.h"
#include "planning_screens_fixture.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "screens/common_components/display_blocks/clickable_path.h"
#include "screens/planning/ui/planning_calendar_views.h"
#include "support/screenshots.h"
#include "support/window_shots.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QVariant>

#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

namespace tavrolo::planning_ui {
namespace {

using planning::testing::PlanningScreensFixture;
using planning::testing::waitFor;

class PlanningPageTest : public PlanningPageFixture
{};

TEST_F(PlanningPageTest, TheStoredSidebarFormTakesOverOnceRead)
{
    struct Case
    {
        std::optional<bool> stored;
        int width;
    };

    // A missing value has to behave like a stored false: both keep the full sidebar, and only true
    // ends at the rail width.
    for (const Case &c : {Case{std::nullopt, PlanningPage::sidebarWidth},
                          Case{false, PlanningPage::sidebarWidth},
                          Case{true, PlanningPage::railWidth}}) {
        SCOPED_TRACE(c.stored ? (*c.stored ? "true" : "false") : "missing");
        // A new store for each case keeps the value of the case before from leaking in, and the
        // registry entry is swapped to match before the page is constructed.
        m_preferences = std::make_shared<platform::InMemoryPreferencesStore>();
        if (c.stored)
            m_preferences->setValue(QString::fromLatin1(PlanningPage::collapsedPreference),
                                    *c.stored);
        m_registry.remove<platform::PreferencesStore>();
        m_registry.put<platform::PreferencesStore>(m_preferences);
        // Built by hand instead of with openPage, which would run the event loop and might apply
        // the stored form before the first width is checked. m_page has to be set here because
        // shown() and sidebarWidth() read it.
        auto *page = new PlanningPage(m_registry, m_appFolder.path());
        m_page = page;
        // The first frame has the full sidebar, whatever is stored.
        EXPECT_FALSE(page->isSidebarCollapsed());
        EXPECT_EQ(sidebarWidth(), PlanningPage::sidebarWidth);
        m_navigator = std::make_unique<navigation::RootNavigator>(page, true);
        m_navigator->resize(1280, 800);
        m_navigator->show();
        ASSERT_TRUE(waitFor([page] { return !page->planningState().isLoading(); }));
        // The fixed run matters for the two cases that stay wide: their width is right from the
        // start, so the wait below would end at once and miss a sidebar that collapses late.
        tavrolo::testing::runFor(300);
        // The rail's narrowing is animated on wall time, which a loaded machine stretches.
        waitFor([this, &c] { return sidebarWidth() == c.width; });
        // The result of the wait above is dropped on purpose, so that a timeout is reported here
        // with the actual width.
        EXPECT_EQ(sidebarWidth(), c.width);
        EXPECT_EQ(shown("planning-sidebar-rail"), c.width == PlanningPage::railWidth);
        EXPECT_EQ(shown("planning-sidebar-slot"), c.width == PlanningPage::sidebarWidth);
        // The window closes before the next case replaces the store and the registry entry it was
        // built with.
        m_navigator.reset();
    }

    // Collapsing from the sidebar stores the form for the next page.
    m_preferences->setValue(QString::fromLatin1(PlanningPage::collapsedPreference), false);
    // The store is still that of the last case, which held true. Setting it to false just before
    // lets this page open with the full sidebar, where the collapse button is.
    PlanningPage &page = openPage(1280);
    // Gives the stored form time to be applied, so that the press comes after it and is not
    // overridden by it.
    tavrolo::testing::runFor(300);
    pressShown(QStringLiteral("planning-sidebar-collapse"));
    EXPECT_EQ(m_preferences->getBool(QString::fromLatin1(PlanningPage::collapsedPreference)), true);
    EXPECT_TRUE(page.isSidebarCollapsed());
}

TEST_F(PlanningPageTest, WhileThePlanningStateLoadsOnlyTheSpinnerShows)
{
    // Passing false leaves out the wait for loading, so the page is returned while the spinner is
    // still up.
    PlanningPage &page = openPage(1280, false);
    ASSERT_TRUE(page.planningState().isLoading());
    EXPECT_TRUE(shown("planning-loading"));
    EXPECT_FALSE(shown("planning-content"));
    ASSERT_TRUE(waitFor([&page] { return !page.planningState().isLoading(); }));
    EXPECT_FALSE(shown("planning-loading"));
    EXPECT_TRUE(shown("planning-content"));

    // A refresh hides the calendar that was shown until it ends.
    auto refreshing = page.planningState().refresh();
    // The state must report loading as soon as refresh() has returned, before its task is awaited;
    // the three checks here run without the event loop in between.
    EXPECT_TRUE(page.planningState().isLoading());
    EXPECT_TRUE(shown("planning-loading"));
    EXPECT_FALSE(shown("planning-content"));
    // The task is moved into the wait, which runs it to its end, so the calendar has to be back
    // right afterwards.
    tavrolo::testing::awaitTask(std::move(refreshing));
    EXPECT_TRUE(shown("planning-content"));
}

TEST_F(PlanningPageTest, TheEditorIsPushedBelow850AndOpensInPlaceFrom850)
{
    const planning::TrainingSessionTemplate edited =
        planning::testing::workoutTemplate(QStringLiteral("t-1"), QStringLiteral("Tempo"));
    {
        // One pixel below the limit: the editor becomes a second page on the navigator, giving a
        // depth of 2, and the page itself holds no editor.
        PlanningPage &page = openPage(849);
        page.navigateToTemplateEditor(edited);
        tavrolo::testing::settleEvents();
        EXPECT_EQ(page.inPlaceEditor(), nullptr);
        ASSERT_EQ(m_navigator->depth(), 2);
        auto *pushed = qobject_cast<navigation::PageWithActions *>(m_navigator->topPage());
        ASSERT_NE(pushed, nullptr);
        EXPECT_EQ(pushed->title(), QStringLiteral("Edit template"));
        EXPECT_NE(pushed->findChild<ComplexTemplateEditor *>(), nullptr);
        // Closes the narrow window with its pushed editor, so the wide case starts from a fresh
        // navigator.
        m_navigator.reset();
    }
    // The limit itself already counts as wide. The depth stays 1 and the editor takes the place of
    // the page's content, which is hidden but not discarded.
    PlanningPage &page = openPage(850);
    page.navigateToTemplateEditor(edited);
    tavrolo::testing::settleEvents();
    EXPECT_EQ(m_navigator->depth(), 1);
    ASSERT_NE(page.inPlaceEditor(), nullptr);
    EXPECT_TRUE(page.inPlaceEditor()->isVisible());
    EXPECT_FALSE(shown("planning-content"));
    // Its back button gives the page back.
    pressShown(QStringLiteral("templateEditorBack"));
    tavrolo::testing::settleEvents();
    EXPECT_EQ(page.inPlaceEditor(), nullptr);
    EXPECT_TRUE(shown("planning-content"));
}

// A plan stored while the page is open (by a sync, another window) reaches its calendar.
TEST_F(PlanningPageTest, APlanStoredWhileThePageIsOpenReachesItsCalendar)
{
    // The template goes in first, because the session stored later refers to it by the id t-1.
    storeTemplate(planning::testing::workoutTemplate(QStringLiteral("t-1"), QStringLiteral("T")));
    PlanningPage &page = openPage(1280);
    const common::DateTime today = common::DateTime::now().startOfDay();
    // The calendar's own first load is over before the plan is stored.
    ASSERT_TRUE(waitFor([&page] {
        return page.calendarState().loadedRange(page.calendarState().viewMode()).has_value()
               && !page.calendarState().isLoading(page.calendarState().viewMode());
    }));
    // Seven hours after midnight lies within today, the day asked for below. Nothing here
    // refreshes the page, so the session can only arrive through the page's own watching of the
    // store.
    storeSession(planning::testing::plannedOn(
        QStringLiteral("p-new"), QStringLiteral("t-1"), today.add(std::chrono::hours(7))));
    EXPECT_TRUE(waitFor([&page, today] {
        const auto planned = page.calendarState().getPlannedSessionsForDate(today);
        return planned.size() == 1 && planned.front().id == QStringLiteral("p-new");
    }));
}

// The stores lie in the storage location in force (here the application folder a custom location
// gave at start) and the FIT files go below it; the sidebar names that folder, also after the
// settings document has named another one, so the files are where the user is told.
TEST_F(PlanningPageTest, TheFitExportIsWrittenWhereTheSidebarSaysWithACustomStorageLocation)
{
    // A decoy: the settings document will name this folder, and the test ends by checking that
    // nothing was written to it.
    QTemporaryDir chosenSince;
    const nlohmann::ordered_json document{
        {"storageLocation", "StorageLocation.custom"},
        {"customDirectoryPath", chosenSince.path().toStdString()}};
    m_preferences->setValue(QStringLiteral("app_settings"),
                            QString::fromStdString(document.dump()));
    // The export is switched on in the database before the page opens, so the page's own load has
    // to bring the setting in.
    planning::PlanningSettings switches;
    switches.garminExportEnabled = true;
    tavrolo::testing::awaitTask(planning::PlanningSettingsRepository(m_database, m_appFolder.path())
                                    .savePlanningSettings(switches));
    storeTemplate(planning::testing::workoutTemplate(QStringLiteral("t-1"), QStringLiteral("T")));
    PlanningPage &page = openPage(1280);
    ASSERT_TRUE(waitFor([&page] { return page.planningState().settings().garminExportEnabled; }));

    // Filled in by the lambda on each try, since the path widget may not exist or be visible until
    // the settings have taken effect.
    display_blocks::TavroloClickablePath *shownPath = nullptr;
    ASSERT_TRUE(waitFor([this, &shownPath] {
        shownPath = m_page->findChild<display_blocks::TavroloClickablePath *>(
            QStringLiteral("planning-fit-export-path"));
        return shownPath && shownPath->isVisible();
    }));
    // The export folder is taken from the text the user sees, so the file count below checks the
    // sidebar and the writer against each other.
    const QString folder = shownPath->path();
    EXPECT_TRUE(folder.startsWith(m_appFolder.path())) << folder.toStdString();

    EXPECT_TRUE(tavrolo::testing::awaitTask(
        page.planningState().savePlannedSession(planning::testing::plannedOn(
            QStringLiteral("p-1"), QStringLiteral("t-1"), common::DateTime::local(2026, 3, 5)))));
    // One saved session gives exactly one file, directly in the folder shown.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1) << folder.toStdString();
    EXPECT_TRUE(QDir(chosenSince.path()).isEmpty());
}

// The month and week views report the day under the pointer to the page they lie in.
TEST_F(PlanningPageTest, HoveringACalendarDayReachesThePagesHoverState)
{
    // The views, as the application registers them.
    auto &app = runtime::ServiceRegistry::instance();
    // These go into the process-wide registry, not the fixture's m_registry, so they would outlive
    // this test.
    planning::registerPlanningCalendarViews(app);
    // Runs on every way out, including the early return of a failed ASSERT, so later tests do not
    // find the factory registered.
    const auto unregister =
        qScopeGuard([&app] { app.remove<planning::PlanningCalendarViewFactory>(); });
    PlanningPage &page = openPage(1280);
    // Compares addresses: the hover state must refer to the page's own calendar state, not to
    // another one.
    EXPECT_EQ(page.hoverState().calendarState(), &page.calendarState());
    const QDate today = common::DateTime::now().toLocal().date();
    QWidget *day = nullptr;
    ASSERT_TRUE(waitFor([this, &day, today] {
        // Day widgets are named by ISO date, so 5 March 2026 would be
        // planning-month-day-2026-03-05. The local date is used because the hovered day is
        // compared as a local date too.
        day = m_page->findChild<QWidget *>(QStringLiteral("planning-month-day-")
                                           + today.toString(Qt::ISODate));
        return day && day->isVisible();
    }));
    const QPointF inside(5, 5);
    QEnterEvent enter(inside, day->mapToGlobal(inside), day->mapToGlobal(inside));
    // Delivered directly to the widget, without a real pointer, and handled before sendEvent
    // returns, so the hover state can be checked at once.
    QApplication::sendEvent(day, &enter);
    // Has to be an ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(page.hoverState().hoveredDay().has_value());
    EXPECT_EQ(page.hoverState().hoveredDay()->toLocal().date(), today);
    // Past the hover state's 16 ms between accepted reports.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(day, &leave);
    EXPECT_FALSE(page.hoverState().hoveredDay().has_value());
}

// The newest page's hover state is the registered one; closing an older page keeps it.
TEST_F(PlanningPageTest, TheNewestPagesHoverStateStaysRegisteredWhenAnOlderPageCloses)
{
    // No window is needed, as registration already happens while the page is constructed.
    auto first = std::make_unique<PlanningPage>(m_registry, m_appFolder.path());
    EXPECT_EQ(m_registry.tryFind<planning::PlanningPageHoverState>().get(), &first->hoverState());
    auto second = std::make_unique<PlanningPage>(m_registry, m_appFolder.path());
    EXPECT_EQ(m_registry.tryFind<planning::PlanningPageHoverState>().get(), &second->hoverState());
    // The older page's teardown must leave the registry entry alone once it belongs to another
    // page's hover state.
    first.reset();
    EXPECT_EQ(m_registry.tryFind<planning::PlanningPageHoverState>().get(), &second->hoverState());
    planning::PlanningPageHoverState &hover = second->hoverState();
    // Disposing the registered hover state lets go of the calendar state and takes the entry out.
    // The first page's state does not come back in its place.
    hover.dispose();
    EXPECT_EQ(hover.calendarState(), nullptr);
    EXPECT_FALSE(m_registry.isRegistered<planning::PlanningPageHoverState>());
    // The page is destroyed with its hover state already disposed, so teardown has to work a
    // second time on it.
    second.reset();
}

TEST_F(PlanningPageTest, ThePageInLightAndDark)
{
    planning::TrainingSessionTemplate tempo =
        planning::testing::workoutTemplate(QStringLiteral("t-tempo"), QStringLiteral("Tempo run"));
    tempo.tssPlanned = 70;
    tempo.totalTimePlanned = 1;
    // Template and session are stored before the windows are made, so the first load already finds
    // a planned session for today.
    storeTemplate(tempo);
    const common::DateTime today = common::DateTime::now();
    storeSession(
        planning::testing::plannedOn(QStringLiteral("p-1"), QStringLiteral("t-tempo"), today));
    runtime::ServiceRegistry *registry = &m_registry;
    const QString folder = m_appFolder.path();
    const auto [light, dark] = tavrolo::testing::shootWindowInBothThemes(
        *m_theme,
        {1440, 900},
        [registry, folder](QWidget &window) {
            // Parented to the window handed in, so Qt deletes the page along with it. No navigator
            // is involved, which is why the page is sized and shown by hand.
            auto *page = new PlanningPage(*registry, folder, &window);
            page->resize(window.size());
            page->show();
        },
        [](QWidget &window) {
            auto *page = window.findChild<PlanningPage *>();
            // A failed ASSERT returns from this lambda only; the test body goes on after it.
            ASSERT_NE(page, nullptr);
            // Both loads must be over before the picture is taken, or it could show the spinner or
            // an unfilled calendar.
            EXPECT_TRUE(waitFor([page] {
                return !page->planningState().isLoading() && !page->calendarState().needsDataLoad();
            }));
        });
    const QString path =
        tavrolo::testing::saveSideBySide(light, dark, QStringLiteral("planning_page.png"));
    // The picture is not compared with a reference: the test passes when both themes could be
    // drawn and the joined image was saved.
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(path));
}

} // namespace
} // namespace tavrolo::planning_ui
