// The planning page's calendar and template sidebar over real stores: a month repaint of 42 cells
// with 5 strips each (target 4 ms), one frame of a week scroll (target 8 ms), and the sidebar's
// first paint over 500 templates with their tags read in one query (target 100 ms).
#include "bench/support/blocking_wait.h"
#include "bench/support/qt_benchmark_main.h"
#include "config/app_directory.h"
#include "data/database/tavrolo_database.h"
#include "features/planning/data/planning_registration.h"
#include "features/planning/data/template_tag_functions.h"
#include "features/planning/planning_repositories.h"
#include "features/planning/state/calendar_state.h"
#include "features/planning/state/planning_state.h"
#include "runtime/service_registry.h"
#include "screens/planning/ui/month_calendar_view.h"
#include "screens/planning/ui/template_list_column.h"
#include "screens/planning/ui/template_sidebar.h"
#include "screens/planning/ui/week_calendar_view.h"
#include "ui_kit/kit/theme_service.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace tavrolo::planning {
namespace {

/// The planning and calendar states over stores in a fresh folder, holding `templates`
/// templates with two tags each.
class PlanningStores
{
public:
    // Everything the benchmarks read is stored and loaded here, outside their timed loops. The
    // order matters: services are registered before they are looked up, templates are saved before
    // the planning state refreshes, and the calendar state is built on the finished planning
    // state.
    explicit PlanningStores(int templates)
    {
        config::setTavroloAppDirectoryOverride(m_folder.path());
        // The theme goes into the process-wide registry, while the stores go into this object's
        // own one. The destructor must therefore take the theme out again.
        runtime::ServiceRegistry::instance().put<kit::ThemeService>(m_theme);
        m_registry.put<database::TavroloDatabase>(m_database);
        registerPlanningServices(m_registry, m_database, m_folder.path());
        const auto stored = m_registry.find<AbstractTrainingSessionTemplateRepository>();
        for (int i = 0; i < templates; ++i) {
            const QString id = QStringLiteral("t%1").arg(i, 3, 10, QLatin1Char('0'));
            std::vector<QString> tagIds;
            // The tags are made first because the template is saved with their ids. Each template
            // gets its own two calls, so 500 templates mean 1,000 tag writes before the timing.
            for (const char *tag : {"Tempo", "Hills"})
                tagIds.push_back(bench::blockingWait(createAndAddTemplateTag(
                    m_database, id, QString::fromLatin1(tag), QStringLiteral("0xFF3B82F6"))));
            bench::blockingWait(
                stored->saveTemplate({.id = id,
                                      .title = QStringLiteral("Workout %1").arg(i),
                                      .description = QStringLiteral("Steady aerobic work"),
                                      .workoutType = i % 2 ? WorkoutType::bike : WorkoutType::run,
                                      .tagIds = std::move(tagIds),
                                      .createdDate = common::DateTime::now()}));
        }
        // Built only now, since its services come from the registry filled above and its refresh
        // should find the saved templates.
        m_planning = std::make_unique<PlanningState>(
            PlanningStateServices::fromRegistry(m_registry, m_folder.path()));
        bench::blockingWait(m_planning->refresh());
        m_calendar = std::make_unique<CalendarState>(
            CalendarStateServices::fromRegistry(m_registry), m_planning.get());
        // A fixed date keeps the shown month and week the same on every run.
        m_calendar->setCurrentDate(common::DateTime::local(2026, 3, 4));
        settle();
    }

    ~PlanningStores()
    {
        // The calendar state holds a plain pointer to the planning state, so it is disposed and
        // destroyed first. Events still queued then run while the database is open, and only after
        // that are the database, the theme and the directory override undone.
        m_calendar->dispose();
        m_planning->dispose();
        m_calendar.reset();
        m_planning.reset();
        QApplication::processEvents();
        m_database->close();
        runtime::ServiceRegistry::instance().remove<kit::ThemeService>();
        config::setTavroloAppDirectoryOverride({});
    }

    /// Until the loads of the current mode are over.
    void settle()
    {
        // Loads finish through the event loop, so it has to be run here rather than slept through.
        // Each pass handles events for about 20 ms at most, then both conditions are asked again
        // for the mode shown at that moment.
        while (m_calendar->needsDataLoad() || m_calendar->isLoading(m_calendar->viewMode()))
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        // One more pass handles events that the end of the load may have posted.
        QApplication::processEvents();
    }

    /// Five planned sessions on every day of the shown month grid.
    void fillMonth()
    {
        // The visible range covers the whole grid, including days of the neighbouring months, so a
        // grid of 42 days gets 210 sessions, p0 to p209.
        const CalendarDateRange range = m_calendar->getVisibleDateRange();
        CalendarPlannedByDay planned;
        int n = 0;
        // Both the start and the step work on calendar days, which keeps each key at the start of
        // its day even where a clock change makes a day longer or shorter than 24 hours.
        for (common::DateTime day = range.start.startOfDay(); day <= range.end;
             day = day.addCalendarDays(1)) {
            // Hours 6 to 10 give the five sessions. The remainder by 5 turns them into t001, t002,
            // t003, t004 and t000, so each day uses five different templates and the stores need
            // at least five.
            for (int hour = 6; hour < 11; ++hour) {
                planned[day].push_back(
                    {.id = QStringLiteral("p%1").arg(n++),
                     .templateId = QStringLiteral("t%1").arg(hour % 5, 3, 10, QLatin1Char('0')),
                     .scheduledDate = day.add(std::chrono::hours(hour))});
            }
        }
        // The sessions go straight into the calendar state together with the range they cover;
        // this method writes nothing to the database.
        m_calendar->setMonthViewSessions(std::move(planned), {}, range.start, range.end);
    }

    PlanningState &planning() { return *m_planning; }

    CalendarState &calendar() { return *m_calendar; }

    std::shared_ptr<database::TavroloDatabase> database() const { return m_database; }

private:
    QTemporaryDir m_folder;
    std::shared_ptr<kit::ThemeService> m_theme = std::make_shared<kit::ThemeService>(false);
    runtime::ServiceRegistry m_registry;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    // Pointers, because both states can only be built after the constructor has filled the
    // registry.
    std::unique_ptr<PlanningState> m_planning;
    std::unique_ptr<CalendarState> m_calendar;
};

// Times the painting alone: the view is made, sized and shown once, and the loop repaints it. The
// window is declared after the stores, so it and its child view are destroyed before the states
// they show.
void BM_MonthRepaintOf42CellsWithFiveStrips(benchmark::State &state)
{
    PlanningStores stores(5);
    stores.fillMonth();
    QWidget window;
    window.resize(1280, 800);
    QWidget *view = makeMonthCalendarView(stores.planning(), stores.calendar(), true, &window);
    view->resize(window.size());
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        // repaint() paints before it returns, whereas update() would only queue a paint and leave
        // the loop timing next to nothing.
        view->repaint();
        benchmark::ClobberMemory();
    }
    // Reported so that the time can be read against the number of cells really made.
    state.counters["cells"] = static_cast<double>(view->findChildren<MonthDayCell *>().size());
}

BENCHMARK(BM_MonthRepaintOf42CellsWithFiveStrips)->Unit(benchmark::kMillisecond);

// One step of a scroll through the week's hours: the scroll and the repaint it asks for.
void BM_WeekScrollFrame(benchmark::State &state)
{
    PlanningStores stores(5);
    stores.calendar().setViewMode(CalendarViewMode::week);
    // Changing the mode can call for a new load, so it is waited out before the view is built.
    stores.settle();
    QWidget window;
    window.resize(1280, 800);
    QWidget *view = makeWeekCalendarView(stores.planning(), stores.calendar(), &window);
    view->resize(window.size());
    window.show();
    QApplication::processEvents();
    auto *scroll = view->findChild<QScrollArea *>();
    // Checked before the loop, which would otherwise follow a null pointer.
    if (!scroll) {
        state.SkipWithError("the week view has no scroll area");
        return;
    }
    QScrollBar *bar = scroll->verticalScrollBar();
    int step = 40;
    for (auto _ : state) {
        // The direction turns before a step would pass an end. With a range of 0 to 100 the bar
        // goes 0, 40, 80, then back to 40 and 0. Without the turn it would stick at the end and
        // the frames would contain no scroll.
        if (bar->value() + step > bar->maximum() || bar->value() + step < bar->minimum())
            step = -step;
        bar->setValue(bar->value() + step);
        // Forces the paint into this iteration instead of leaving it to a later pass of the event
        // loop.
        scroll->viewport()->repaint();
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_WeekScrollFrame)->Unit(benchmark::kMillisecond);

// The sidebar made and painted over 500 templates, until every made item has its tags; reported:
// the items made at once and the tag queries run.
void BM_SidebarFirstPaintOf500Templates(benchmark::State &state)
{
    PlanningStores stores(500);
    // Kept outside the loop because each sidebar dies with its window; the counters report the
    // last iteration.
    int made = 0;
    int tagReads = 0;
    for (auto _ : state) {
        // A new window and sidebar in every iteration make each one a first paint. The window owns
        // the sidebar, and destroying both is part of the timed work.
        QWidget window;
        window.resize(300, 800);
        auto *sidebar =
            new TemplateSidebar(stores.planning(), {.database = stores.database()}, &window);
        sidebar->resize(window.size());
        bool tagged = false;
        // Connected before any events are processed, because the wait below ends only on this
        // signal and one sent earlier would go unseen.
        QObject::connect(
            &sidebar->list(), &TemplateListColumn::tagsLoaded, [&tagged] { tagged = true; });
        window.show();
        window.repaint();
        while (!tagged)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        // The first repaint ran before the wait and this one follows the tags, so the time covers
        // both paints.
        window.repaint();
        made = static_cast<int>(sidebar->items().size());
        tagReads = sidebar->list().tagReads();
    }
    state.counters["items_made"] = made;
    state.counters["tag_queries"] = tagReads;
}

BENCHMARK(BM_SidebarFirstPaintOf500Templates)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
} // namespace tavrolo::planning

// Widgets need a QApplication, hence the explicit type.
int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication<QApplication>(argc, argv);
}
