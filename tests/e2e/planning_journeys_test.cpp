// Planning: stored plans and templates on the planning page, on ride pages and on dashboards;
// templates made from the rail; Garmin's refusals.
#include "authentication/auth_notifier.h"
#include "authentication/backend_client.h"
#include "data/database/tavrolo_database.h"
#include "features/custom_metrics/custom_metric_manual_input_values.h"
#include "features/home/home_page_controller.h"
#include "features/integrations/export_archive/garmin_file.h"
#include "features/integrations/integration_services.h"
#include "features/integrations/intervals/intervals_planned_sync.h"
#include "features/planning/data/planning_settings_repository.h"
#include "features/planning/data/planning_use_cases.h"
#include "features/planning/data/session_links/session_linking_service.h"
#include "features/planning/data/template_tag_functions.h"
#include "features/planning/state/planning_state.h"
#include "features/routes/route_data_access.h"
#include "features/routes/route_plan_repository.h"
#include "http/http_client.h"
#include "http/request_log_provider.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "screens/common_components/query_widgets/calendar/basic_calendar_query_controller.h"
#include "screens/explorer/training/session_explorer_state.h"
#include "screens/planning/ui/complex_template_editor.h"
#include "screens/planning/ui/month_calendar_view.h"
#include "screens/planning/ui/template_preview_chart.h"
#include "screens/planning/ui/template_preview_graph.h"
#include "screens/routes/ui/route_list_tile.h"
#include "screens/training/details_view/training_session_details.h"
#include "support/await_task.h"
#include "support/fake_http_server.h"
#include "support/file_dialogs.h"
#include "tests/authentication/fake_auth_repository.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/e2e_environment.h"
#include "tests/e2e/journey_steps.h"
#include "tests/e2e/shown_texts.h"
#include "tests/features/integrations/export_archive/zip_builder.h"
#include "tests/features/planning/workout_step_builders.h"
#include "ui_kit/calendars/basic_month_grid.h"
#include "ui_kit/content_widgets/training_session_template_widget.h"
#include "ui_kit/kit/choice/dropdown_button_base.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace tavrolo::e2e {
namespace {

// Stores a workout template and a plan on the ride's day through the registered planning use
// cases and links the plan to the ride by hand, as the planning screens do.
bool storePlanForRideJourney(const QString &rideId, const common::DateTime &start)
{
    auto &registry = runtime::ServiceRegistry::instance();
    using tavrolo::testing::awaitTask;
    // The ride's existing links go before anything is stored, and a failure here ends the helper
    // with nothing saved. The journey looks for one linked block by its widget name, so a plan
    // left linked from before could be the one it finds.
    if (!unlinkPlansOfRide(rideId))
        return false;
    const auto saveTemplate = registry.find<planning::SaveTrainingSessionTemplateUseCase>();
    const auto savePlan = registry.find<planning::SavePlannedTrainingSessionUseCase>();
    const auto linking = registry.find<planning::SessionLinkingService>();
    // The id is fixed and shared with storeSteppedPlanForPreviewJourney, which gives this same
    // template a structure. Changing it in one helper alone would leave that one's update without
    // its target.
    const planning::TrainingSessionTemplate workout{.id = QStringLiteral("e2e-plan-template"),
                                                    .title = QStringLiteral("Threshold intervals"),
                                                    .workoutType = planning::WorkoutType::bike,
                                                    .createdDate = common::DateTime::now()};
    // The plan names its template by id alone, so the title on the ride's page and in the calendar
    // has to come from the stored template. Its day is the ride's start in local time, the same
    // day the journey later looks up in the calendar.
    const planning::PlannedTrainingSession plan{.id = QStringLiteral("e2e-plan"),
                                                .templateId = workout.id,
                                                .scheduledDate = start.toLocal(),
                                                .createdDate = common::DateTime::now()};
    // The order matters: the plan refers to the template and the link refers to the plan. Each
    // task is awaited before the next starts, and && stops at the first failure, so no link is
    // attempted for a plan that was not stored. The use cases answer with a result object, the
    // link with a plain truth value.
    return awaitTask(saveTemplate->call({workout})).isSuccess()
           && awaitTask(savePlan->call({plan})).isSuccess()
           && awaitTask(linking->createManualLink(plan.id, rideId));
}

// A plan stored in the database shows on its ride's page as the linked plan with its template,
// its "Manual" badge and its scheduled day, and on a dashboard's calendar on its day.
TEST_F(Journey, AStoredPlanShowsOnItsLinkedRidesPageAndOnACalendar)
{
    // The pair holds the ride's id first and its start time second. The assertion after it guards
    // the dereferences further down, since an empty result would end the journey there.
    const auto session = haveNewestRideTaggedRaceDay();
    ASSERT_TRUE(session);
    ASSERT_TRUE(haveTaggedRidesDashboard());
    ASSERT_TRUE(storePlanForRideJourney(session->first, session->second));

    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Cycling"), QStringLiteral("Race day")));
    ASSERT_NE(waitForWidget(QStringLiteral("session_title")), nullptr) << describeVisible();
    QWidget *scheduled = nullptr;
    // The title can be up before the linked plan is, so the scheduled label is polled. Once it
    // shows, the block around it is looked up without a further wait.
    ASSERT_TRUE(waitUntil([&] {
        scheduled = visibleWidget(QStringLiteral("linked-session-scheduled"));
        return scheduled != nullptr;
    })) << describeVisible();
    QWidget *block = visibleWidget(QStringLiteral("linked-planned-session"));
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(showsText(block, QStringLiteral("Threshold intervals"))) << describeVisible(block);
    EXPECT_TRUE(showsText(block, QStringLiteral("Manual"))) << describeVisible(block);
    EXPECT_TRUE(showsText(block, QStringLiteral("Linked to Planned Session")));
    // Only the prefix is compared, so the check does not depend on how the day after it is
    // formatted.
    EXPECT_TRUE(
        qobject_cast<QLabel *>(scheduled)->text().startsWith(QStringLiteral("Scheduled: ")));
    scrollToTop(block);
    shoot(QStringLiteral("20-linked-plan-on-session-page"));
    closeDetailWindows();

    ASSERT_TRUE(switchToDashboard(QStringLiteral("Tagged rides")));
    pressKey(Qt::Key_R, Qt::ControlModifier);
    // The day is taken in local time, as the plan's scheduledDate was. Near midnight the two could
    // differ otherwise: a start at 23:30 UTC in a zone two hours ahead is 01:30 on the next local
    // day, and the calendar would be searched one day too early.
    const QDate rideDay = session->second.toLocal().date();
    ASSERT_TRUE(moveCalendarToShow({rideDay})) << describeVisible();
    const auto calendar =
        calendarOnceDayHolds(QStringLiteral("Ride calendar"), rideDay, [](const auto &sessions) {
            // The ride itself can stand on the same day, so the title is not enough: isPlanned
            // tells the plan's entry from a recorded one. The helper is handed this test as the
            // condition the day has to meet before it answers.
            return std::ranges::any_of(sessions, [](const auto &entry) {
                return entry.isPlanned && entry.title == QStringLiteral("Threshold intervals");
            });
        });
    // What is streamed after an assertion is evaluated only when the assertion fails, so the
    // "20-failed" picture is taken in that case alone. The other shoot and describeVisible calls
    // behind << work the same way.
    ASSERT_NE(calendar, nullptr) << shoot(QStringLiteral("20-failed")).toStdString();
    shoot(QStringLiteral("20-plan-on-dashboard-calendar"));

    // The day's popup names the plan by its template's title.
    calendars::BasicMonthGrid *grid = monthGridShowing(rideDay);
    ASSERT_NE(grid, nullptr) << describeVisible();
    const auto popup = openDayPopup(grid, rideDay);
    ASSERT_TRUE(popup);
    // The popup is a list of strings and contains compares whole entries, so the title has to
    // stand as an entry of its own and not merely within a longer text.
    EXPECT_TRUE(popup->contains(QStringLiteral("Threshold intervals")))
        << popup->join(u'|').toStdString();
    shoot(QStringLiteral("20-plan-in-calendar-day"));
    ASSERT_TRUE(closeDayPopup(grid, rideDay));
}

// With the Garmin workout API switched on, a planned session saved through the planning state
// is stored even when the backend refuses its schedule, and the refusal shows on the main
// window as the registered navigation context's error snackbar.
TEST_F(Journey, AGarminRefusalAfterAPlanningSaveShowsOnTheMainWindow)
{
    auto &registry = runtime::ServiceRegistry::instance();
    // The server is declared before the signed-in client and the planning state, both of which
    // depend on it. Locals are destroyed in reverse order, so it also outlives them when an
    // assertion ends the journey early.
    tavrolo::testing::FakeHttpServer backend;
    backend.setHandler([](const tavrolo::testing::RecordedRequest &request) {
        // The prefix match covers the schedule path and whatever follows it. Other requests, such
        // as the one for the assistant's configuration, get a 404, so the 401 is tied to
        // scheduling alone.
        if (request.path().startsWith(QLatin1String("/api/garmin/workout-api/schedule")))
            return tavrolo::testing::ScriptedResponse::json(401, R"({"message":"expired"})");
        return tavrolo::testing::ScriptedResponse::json(404, R"({"message":"not here"})");
    });
    // Held in an optional so that reset() can end the sign-in at a chosen point of the cleanup,
    // before the function's own end.
    std::optional<SignedInBackend> signedIn(
        std::in_place, backend.baseUrl(), SignedInBackend::Sign::ClientOnly);

    // The switch is stored before the planning state is built, since the state takes its settings
    // from storage. The end of the journey writes a default PlanningSettings over it through the
    // same call.
    const auto database = registry.find<database::TavroloDatabase>();
    tavrolo::testing::awaitTask(planning::savePlanningSettings(
        database, QString(), planning::PlanningSettings{.garminApiExportEnabled = true}));
    // The template is stored with a Garmin workout id already set, so the journey scripts no
    // answer for creating a workout; the schedule path is the only one with an answer of its own.
    const auto templates = registry.find<planning::AbstractTrainingSessionTemplateRepository>();
    tavrolo::testing::awaitTask(templates->saveTemplate(
        planning::TrainingSessionTemplate{.id = QStringLiteral("e2e-garmin-run"),
                                          .title = QStringLiteral("Garmin tempo"),
                                          .workoutType = planning::WorkoutType::run,
                                          .garminWorkoutId = QStringLiteral("123")}));

    // Made before the save, so that a snackbar raised while the save is still being awaited falls
    // within the recorder's lifetime.
    const NoticeRecorder notices;
    auto state = std::make_unique<planning::PlanningState>(
        planning::PlanningStateServices::fromRegistry(registry, QString()));
    // The state loads in the background. A save made before the switch and the template have
    // arrived would run without knowing of either, and the journey would then wait for a refusal
    // that no request had caused.
    ASSERT_TRUE(waitUntil(
        [&] { return state->settings().garminApiExportEnabled && !state->templates().empty(); }));
    const planning::PlannedTrainingSession session{.id = QStringLiteral("e2e-garmin-plan"),
                                                   .templateId = QStringLiteral("e2e-garmin-run"),
                                                   .scheduledDate =
                                                       common::DateTime::now().addCalendarDays(1),
                                                   .createdDate = common::DateTime::now()};
    // The awaited result has to be true although the backend answers 401: the refusal of the
    // schedule must not turn the local save into a failure.
    EXPECT_TRUE(tavrolo::testing::awaitTask(state->savePlannedSession(session)));
    EXPECT_TRUE(notices.waitFor(
        QStringLiteral("Garmin Authentication Error: Please reconnect your Garmin account in "
                       "Settings"),
        10s))
        << notices.notices().join(u'|').toStdString();
    // The schedule's only; signed in, the application asks for its assistant configuration too.
    EXPECT_EQ(std::count_if(backend.requests().begin(),
                            backend.requests().end(),
                            [](const tavrolo::testing::RecordedRequest &request) {
                                // Exactly one match is expected, which also shows that the refused
                                // schedule has not been sent a second time by now. The notice was
                                // waited for first, so the request has already been answered when
                                // the count is taken.
                                return request.path().startsWith(
                                    QLatin1String("/api/garmin/workout-api/schedule"));
                            }),
              1);
    shoot(QStringLiteral("21-planning-garmin-refused"));

    // The journeys after this one meet no plan, template or switch of this one.
    EXPECT_TRUE(tavrolo::testing::awaitTask(state->deletePlannedSession(session.id)));
    // The template goes after the planned session that refers to it, so no stored plan is left
    // naming a missing template in between.
    EXPECT_TRUE(
        tavrolo::testing::awaitTask(state->deleteTemplate(QStringLiteral("e2e-garmin-run"))));
    // The state is disposed and destroyed before the settings are put back and the client is taken
    // down, so these last steps do not reach a state that is still at work. It had to live until
    // here because both deletions go through it.
    state->dispose();
    state.reset();
    tavrolo::testing::awaitTask(
        planning::savePlanningSettings(database, QString(), planning::PlanningSettings{}));
    signedIn.reset();
    dismissOverlays();
}

// The planning page from the sidebar: the calendar's header, its palette on Ctrl+K, the
// assignment dialog over a stored template (a session scheduled), the route plan import over
// a stored plan, the training block dialog and the planning settings.
TEST_F(Journey, ThePlanningCalendarSchedulesAStoredTemplateFromItsPalette)
{
    auto &registry = runtime::ServiceRegistry::instance();
    const auto templates = registry.find<planning::AbstractTrainingSessionTemplateRepository>();
    tavrolo::testing::awaitTask(templates->saveTemplate(
        planning::TrainingSessionTemplate{.id = QStringLiteral("e2e-planning-run"),
                                          .title = QStringLiteral("Threshold intervals"),
                                          .workoutType = planning::WorkoutType::run,
                                          .createdDate = common::DateTime::now()}));
    const auto plans = registry.find<routes::RoutePlanRepository>();
    routes::RoutePlan plan;
    plan.routeId = QStringLiteral("e2e-planning-route");
    plan.routeName = QStringLiteral("Harbour loop");
    plan.title = QStringLiteral("Spring week");
    plan.startDate = common::DateTime::now().startOfDay();
    plan.durationDays = 5;
    // Within five days this gives one rest, on day 3; the next would be day 6, past the end. The
    // import dialog's "Rest" text rests on this number together with durationDays, so a duration
    // under three days would leave nothing to find.
    plan.restDayEvery = 3;
    // The stored copy is kept because the journey sets no id on the plan it hands in; the cleanup
    // deletes the plan by the id of the returned one.
    const routes::RoutePlan storedPlan = tavrolo::testing::awaitTask(plans->savePlan(plan));

    // One recorder serves the whole journey. Its two waits look for different texts, so the notice
    // of the scheduled session cannot stand in for that of the saved settings.
    const NoticeRecorder notices;
    QWidget *entry = sidebarEntry(QStringLiteral("Planning"));
    ASSERT_NE(entry, nullptr) << sidebarEntries().join(u',').toStdString();
    click(entry);
    QWidget *calendar = waitForWidget(QStringLiteral("planning-calendar"));
    ASSERT_NE(calendar, nullptr) << describeVisible();
    // Only the calendar is waited for. The header and the create action are then expected at once,
    // as parts of the same page.
    ASSERT_NE(visibleWidget(QStringLiteral("planning-desktop-header")), nullptr);
    ASSERT_NE(visibleWidget(QStringLiteral("planning_action_create")), nullptr);
    shoot(QStringLiteral("40-planning-calendar"));

    // The shortcut is the calendar's: a click in it first, as a user's, in the active window
    // (an earlier journey may have left another one active). The header's free middle takes
    // it; a day of the body would open that day.
    QWidget *window = RunningApp::instance().window();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    clickWhenShown(QStringLiteral("planning-desktop-header"));
    // Focus counts when it is on the calendar itself or on a widget inside it. Without this wait
    // the key press could go out while focus is still elsewhere, and the palette would not open.
    ASSERT_TRUE(waitUntil([calendar] {
        return QApplication::focusWidget() == calendar
               || calendar->isAncestorOf(QApplication::focusWidget());
    })) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                        : std::string("no focus"));
    pressKey(Qt::Key_K, Qt::ControlModifier);
    ASSERT_NE(waitForWidget(QStringLiteral("planningCommandPalette")), nullptr)
        << describeVisible();
    // The journey has picked no session in the calendar yet, so the delete command has to be
    // listed and yet be disabled.
    QWidget *inert = visibleWidget(QStringLiteral("planning_command_delete"));
    ASSERT_NE(inert, nullptr);
    EXPECT_FALSE(inert->isEnabled());
    shoot(QStringLiteral("40-planning-palette"));
    clickWhenShown(QStringLiteral("planning_command_create"));
    ASSERT_NE(waitForWidget(QStringLiteral("template-assignment-dialog")), nullptr)
        << describeVisible();
    QWidget *row = nullptr;
    // Other journeys' templates may stand in the list before it.
    ASSERT_TRUE(waitUntil([&row] {
        // The dialog is looked up anew on each poll. While it is not there the loop runs over an
        // empty list, row stays null and the wait goes on, so there is no null dialog to search.
        QWidget *dialog = visibleWidget(QStringLiteral("template-assignment-dialog"));
        for (QWidget *candidate : dialog ? dialog->findChildren<QWidget *>() : QList<QWidget *>{}) {
            if (candidate->isVisible()
                && QRegularExpression(QStringLiteral("^assignment-template-\\d+$"))
                       .match(candidate->objectName())
                       .hasMatch()
                && showsText(candidate, QStringLiteral("Threshold intervals")))
                row = candidate;
        }
        return row != nullptr;
    })) << describeVisible();
    click(row);
    shoot(QStringLiteral("40-planning-assignment"));
    clickWhenShown(QStringLiteral("assignment-schedule"));
    // The notice is awaited before the next dialog is opened, so scheduling has finished by the
    // time the import action is clicked.
    EXPECT_TRUE(notices.waitFor(QStringLiteral("Training session scheduled successfully")))
        << notices.notices().join(u'|').toStdString();

    clickWhenShown(QStringLiteral("planning_action_import_route"));
    ASSERT_TRUE(waitUntil([] {
        QWidget *dialog = visibleWidget(QStringLiteral("route-plan-import-dialog"));
        // The stored five-day plan, resting on its third day.
        return dialog && showsText(dialog, QStringLiteral("Rest"))
               && visibleWidget(QStringLiteral("route-import-day-4"));
    })) << describeVisible();
    shoot(QStringLiteral("40-planning-route-import"));
    clickWhenShown(QStringLiteral("route-import-cancel"));
    // The dialog has to be gone before the header is used again; a click sent while it is still up
    // might not reach the next action.
    ASSERT_TRUE(waitUntil(
        [] { return visibleWidget(QStringLiteral("route-plan-import-dialog")) == nullptr; }));

    clickWhenShown(QStringLiteral("planning_action_training_block"));
    QWidget *block = waitForWidget(QStringLiteral("training-block-dialog"));
    ASSERT_NE(block, nullptr) << describeVisible();
    // The stored template is offered as a chip.
    const QList<QWidget *> parts = block->findChildren<QWidget *>();
    // The chip is found by its accessible name, not by a label's text, so a change to that name
    // breaks this check even when the chip looks the same. Hidden parts are left out.
    EXPECT_TRUE(std::any_of(parts.begin(), parts.end(), [](const QWidget *part) {
        return part->isVisible() && part->accessibleName() == QStringLiteral("Threshold intervals");
    }));
    shoot(QStringLiteral("40-planning-training-block"));
    clickWhenShown(QStringLiteral("block-cancel"));
    ASSERT_TRUE(waitUntil(
        [] { return visibleWidget(QStringLiteral("training-block-dialog")) == nullptr; }));

    clickWhenShown(QStringLiteral("planning-settings-button"));
    ASSERT_NE(waitForWidget(QStringLiteral("planning-settings-dialog")), nullptr)
        << describeVisible();
    shoot(QStringLiteral("40-planning-settings"));
    // The dialog is saved as it opened, with no setting changed, so the check is about the save
    // and its notice and leaves the stored choices as they were shown.
    clickWhenShown(QStringLiteral("planning-settings-save"));
    EXPECT_TRUE(notices.waitFor(QStringLiteral("Planning settings saved successfully")))
        << notices.notices().join(u'|').toStdString();
    shoot(QStringLiteral("40-planning-saved"));

    // The journeys after this one meet no plan, template or session of this one.
    const auto sessions = registry.find<planning::AbstractPlannedTrainingSessionRepository>();
    // The journey never learns the id a session got in the dialog, so sessions are picked by the
    // template they refer to. They go before the template for the same reason as elsewhere: no
    // plan should name a deleted template.
    for (const auto &session : tavrolo::testing::awaitTask(sessions->getPlannedSessions())) {
        if (session.templateId == QStringLiteral("e2e-planning-run"))
            tavrolo::testing::awaitTask(sessions->deletePlannedSession(session.id));
    }
    tavrolo::testing::awaitTask(templates->deleteTemplate(QStringLiteral("e2e-planning-run")));
    tavrolo::testing::awaitTask(plans->deletePlan(storedPlan.id));
    dismissOverlays();
    openSidebarPage(QStringLiteral("Home"));
}

// Gives the linked plans' template a structure through the registered update use case and
// links a plan of it to the newest ride, as the planning screens do.
bool storeSteppedPlanForPreviewJourney(const QString &rideId, const common::DateTime &start)
{
    auto &registry = runtime::ServiceRegistry::instance();
    using tavrolo::testing::awaitTask;
    // This repeats the whole template and not only the structure, because the same object may be
    // stored either as an update or as a new template.
    const planning::TrainingSessionTemplate workout{.id = QStringLiteral("e2e-plan-template"),
                                                    .title = QStringLiteral("Threshold intervals"),
                                                    .workoutType = planning::WorkoutType::bike,
                                                    .structure =
                                                        planning::testing::heartRateIntervals(),
                                                    .createdDate = common::DateTime::now()};
    const auto update = registry.find<planning::UpdateTrainingSessionTemplateUseCase>();
    const auto save = registry.find<planning::SaveTrainingSessionTemplateUseCase>();
    // The save is a fallback and runs only when the update did not succeed; the helper gives up
    // only when both fail. With the template left by the earlier journey the update is enough and
    // the save is skipped; when there is none to update, the save stores it.
    if (!awaitTask(update->call({workout})).isSuccess()
        && !awaitTask(save->call({workout})).isSuccess())
        return false;
    // The plan has an id of its own, so it does not replace "e2e-plan" although both use the same
    // template.
    const planning::PlannedTrainingSession plan{.id = QStringLiteral("e2e-preview-plan"),
                                                .templateId = workout.id,
                                                .scheduledDate = start.toLocal(),
                                                .createdDate = common::DateTime::now()};
    const auto savePlan = registry.find<planning::SavePlannedTrainingSessionUseCase>();
    if (!awaitTask(savePlan->call({plan})).isSuccess())
        return false;
    // Unlinking comes last but one, after the template and the plan are stored, so a failed save
    // leaves the ride's old links as they were. The new link follows at once, and && keeps it from
    // being made while old ones may remain.
    return unlinkPlansOfRide(rideId)
           && awaitTask(
               registry.find<planning::SessionLinkingService>()->createManualLink(plan.id, rideId));
}

// The planning page shows what is stored: the template in the sidebar's list, a session
// planned for today as a strip of today's day in the month, the day's hours with it once the
// day is clicked, and the week view with it in its hour.
TEST_F(Journey, ThePlanningPageShowsAStoredPlanInItsMonthDayAndWeek)
{
    auto &registry = runtime::ServiceRegistry::instance();
    const auto templates = registry.find<planning::AbstractTrainingSessionTemplateRepository>();
    const auto sessions = registry.find<planning::AbstractPlannedTrainingSessionRepository>();
    const QString templateId = QStringLiteral("e2e-planning-tempo");
    tavrolo::testing::awaitTask(templates->saveTemplate(
        planning::TrainingSessionTemplate{.id = templateId,
                                          .title = QStringLiteral("Tempo run"),
                                          .workoutType = planning::WorkoutType::run,
                                          .createdDate = common::DateTime::now()}));
    // The date is read once and used for the plan, the month cell's name and the week slot's
    // check. Reading it again at each place could give two different days in a run that crosses
    // midnight.
    const QDate today = QDate::currentDate();
    planning::PlannedTrainingSession planned;
    planned.id = QStringLiteral("e2e-planning-tempo-today");
    planned.templateId = templateId;
    // Seven o'clock local time is what the search for a slot name ending in "-07-00" relies on;
    // the two have to be changed together.
    planned.scheduledDate = common::DateTime::local(today.year(), today.month(), today.day(), 7);
    planned.createdDate = common::DateTime::now();
    tavrolo::testing::awaitTask(sessions->savePlannedSession(planned));
    // The journeys after this one meet neither the plan nor the template.
    const auto cleanUp = qScopeGuard([&] {
        // A failed ASSERT returns from the function, and the guard still runs then. It captures by
        // reference, so what it uses has to be declared above it. Overlays go first because they
        // may cover the view button, and the month is chosen again because the journey ends in the
        // week view.
        dismissOverlays();
        if (QWidget *month = visibleWidget(QStringLiteral("planning-view-month")))
            click(month);
        tavrolo::testing::awaitTask(sessions->deletePlannedSession(planned.id));
        tavrolo::testing::awaitTask(templates->deleteTemplate(templateId));
    });

    openSidebarPage(QStringLiteral("Planning"));
    ASSERT_NE(waitForWidget(QStringLiteral("planning-calendar")), nullptr) << describeVisible();
    // The page may open in another view than the month. When the button is not visible there is
    // nothing to click and the journey goes on as it is.
    if (QWidget *month = visibleWidget(QStringLiteral("planning-view-month")))
        click(month);
    QWidget *sidebar = waitForWidget(QStringLiteral("planning-sidebar-slot"));
    ASSERT_NE(sidebar, nullptr) << describeVisible();
    EXPECT_TRUE(waitUntil([sidebar] { return showsText(sidebar, QStringLiteral("Tempo run")); }))
        << describeVisible(sidebar);

    const QString dayName = QStringLiteral("planning-month-day-") + today.toString(Qt::ISODate);
    // An earlier journey's plan for today may still be on its way out of the calendar.
    planning::MonthDayCell *cell = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // The cell is fetched again on each poll, as a reload may put another widget in its place;
        // the last one found is the one clicked later. The cast of a missing widget gives null,
        // which the next line checks before reading the strips.
        cell = qobject_cast<planning::MonthDayCell *>(visibleWidget(dayName));
        return cell && std::any_of(cell->strips().begin(), cell->strips().end(), [](auto &strip) {
                   return strip.planned && strip.label == QStringLiteral("Tempo run");
               });
    })) <<
        [&] {
            // This runs only on failure and tells two cases apart: a cell without the strip lists
            // the labels it does have, while a missing cell leaves the list empty after the day's
            // name.
            QStringList labels;
            if (cell)
                for (const auto &strip : cell->strips())
                    labels << strip.label;
            return QString(dayName + u':' + labels.join(u',')).toStdString()
                   + shoot(QStringLiteral("42-failed")).toStdString();
        }();
    shoot(QStringLiteral("42-planning-month"));

    click(cell);
    QWidget *day = waitForWidget(QStringLiteral("planning-day-detail"));
    ASSERT_NE(day, nullptr) << describeVisible();
    const auto blockAtSeven = [](QWidget *root) {
        // One search serves both the day's hours and the week. It takes the first visible slot for
        // seven o'clock that has a session block anywhere inside it, and it does not look at the
        // date in the slot's name.
        for (QWidget *slot : root->findChildren<QWidget *>()) {
            if (slot->isVisible() && slot->objectName().endsWith(QStringLiteral("-07-00"))
                && slot->findChild<QWidget *>(QStringLiteral("planning-week-block")))
                return slot;
        }
        // The cast is needed because a lambda without a declared return type must deduce the same
        // one from each return: a bare nullptr would clash with the QWidget pointer returned
        // above.
        return static_cast<QWidget *>(nullptr);
    };
    EXPECT_TRUE(waitUntil([&] { return blockAtSeven(day) != nullptr; })) << describeVisible(day);
    shoot(QStringLiteral("42-planning-day"));
    dismissOverlays();
    // The day's detail is an overlay on the calendar. It has to be gone before the week button is
    // clicked, and also so that its own slot for seven o'clock is not on screen along with the
    // week's.
    ASSERT_TRUE(
        waitUntil([] { return visibleWidget(QStringLiteral("planning-day-detail")) == nullptr; }));

    clickWhenShown(QStringLiteral("planning-view-week"));
    QWidget *week = waitForWidget(QStringLiteral("planning-week-view"));
    ASSERT_NE(week, nullptr) << describeVisible();
    QWidget *slot = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        slot = blockAtSeven(week);
        return slot != nullptr;
    })) << describeVisible(week);
    // In the week each day has its own seven o'clock, and the search ignores the day, so the date
    // is checked here from the slot's name.
    EXPECT_TRUE(slot->objectName().contains(today.toString(Qt::ISODate)))
        << slot->objectName().toStdString();
    shoot(QStringLiteral("42-planning-week"));
}

// A ride linked to a plan opens from a dashboard tile, and its planned-session block, asked for
// the template's graph, draws the plan's steps as their intensity preview through the
// registered graph factory.
TEST_F(Journey, ARideOpenedFromATileDrawsItsPlannedTemplatesSteps)
{
    ASSERT_TRUE(haveRideYesterday());
    ASSERT_TRUE(haveCyclingDashboard());

    openSidebarPage(QStringLiteral("Home"));
    ASSERT_TRUE(switchToDashboard(QStringLiteral("Cycling dashboard")));
    pressKey(Qt::Key_R, Qt::ControlModifier);
    QAbstractItemView *table = nullptr;
    const auto openFirstRide = [&table] {
        // A refresh can destroy the tile's table between two polls or just after it was found.
        // QPointer turns null then, where a plain pointer would dangle, and the condition below
        // tests it before asking for the model.
        QPointer<QAbstractItemView> shown;
        if (!waitUntil([&shown] {
                shown = tileTable(QStringLiteral("Recent rides"));
                return shown && shown->model()->rowCount() > 0;
            }))
            return static_cast<QWidget *>(nullptr);
        // The wait has just shown a table with at least one row, so index (0, 0) is valid from
        // here on.
        table = shown;
        const QModelIndex first = table->model()->index(0, 0);
        // An item view takes its mouse events on its viewport, and visualRect is given in the
        // viewport's coordinates, so the click is sent there and not to the table itself.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(first).center());
        QWidget *title = waitForWidget(QStringLiteral("session_title"));
        // The caller gets the window that holds the title, or null when the page never showed,
        // which is also the answer when no row appeared.
        return title ? title->window() : nullptr;
    };
    // The plan goes with the ride the tile lists first: which one that is depends on what else
    // is stored (a newer ride, a run of today).
    QWidget *page = openFirstRide();
    ASSERT_NE(page, nullptr) << shoot(QStringLiteral("30-failed")).toStdString();
    const auto *details = page->findChild<training_details_view::TrainingSessionDetails *>();
    ASSERT_NE(details, nullptr);
    // The ride is copied out of the page's controller, since its id and start are needed for the
    // plan and the page is closed before it is opened again.
    const training::TrainingSession ride = details->controller().session();
    ASSERT_TRUE(storeSteppedPlanForPreviewJourney(ride.id(), ride.startTime()));
    // Closing the first page also makes the wait for "session_title" meaningful the second time;
    // with the old page still up it would be met at once by a page opened before the link existed.
    closeDetailWindows();
    ASSERT_NE(openFirstRide(), nullptr) << describeVisible();
    // The linked plan's block offers the template's graph; pressed, the page draws it.
    QWidget *showGraph = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        showGraph = visibleWidget(QStringLiteral("linked-session-graph"));
        return showGraph != nullptr;
    })) << describeVisible();
    click(showGraph);
    QWidget *graph = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        graph = visibleWidget(QStringLiteral("planned_session_graph"));
        return graph != nullptr;
    })) << describeVisible();
    waitForStillScreen();
    // The graph is looked up again once the screen is still, because the page may have rebuilt it
    // while settling and the pointer from the wait would then be out of date.
    graph = visibleWidget(QStringLiteral("planned_session_graph"));
    ASSERT_NE(graph, nullptr);
    auto *preview = qobject_cast<planning_ui::TemplatePreviewGraph *>(graph);
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(preview->chart(), nullptr);
    // A line series together with no hint means that the steps were really drawn and that the
    // widget is not showing its placeholder. This depends on the structure given to the template;
    // one without steps has nothing to draw.
    EXPECT_FALSE(preview->chart()->canvas()->data().lineSeries.empty());
    EXPECT_FALSE(preview->showsHint());
    EXPECT_GT(graph->width(), 600);
    QWidget *title = visibleWidget(QStringLiteral("planned_session_title"));
    ASSERT_NE(title, nullptr);
    scrollToTop(title);
    shoot(QStringLiteral("30-planned-template-graph-on-session-page"));
    closeDetailWindows();
}

// A dashboard of one template widget whose filter names the stored template.
QString writeTemplateWidgetDashboard(const QString &templateId)
{
    // The three keys are written out as null, so the widget states its time range without limiting
    // it; a stored template is not tied to a span of days.
    const nlohmann::ordered_json range{{"start", nullptr}, {"end", nullptr}, {"type", nullptr}};
    const nlohmann::ordered_json widget{
        {"version", 2},
        {"id", "e2e-template-widget"},
        {"title", "Key session"},
        {"kind", "visualization"},
        {"layout",
         {{"x", 0}, {"y", 0}, {"z", 0}, {"width", 6}, {"height", 5}, {"hideHeader", false}}},
        {"data",
         {{"type", "entitySelection"},
          {"source", "templates"},
          {"entityIds", nlohmann::ordered_json::array({templateId.toStdString()})}}},
        {"presentation", {{"view", "trainingSessionTemplate"}}},
        {"timeRange", range},
        // The filter picks the template; the widget's id and title name none.
        {"filters",
         nlohmann::ordered_json::array({{{"metric", "templateId"},
                                         {"comparison", "="},
                                         {"values", {templateId.toStdString()}}}})}};
    // The file's single key is the dashboard's name, with the list of its widgets as the value.
    // The import and the switch in the journey use the same "Key sessions", so the name has to
    // match in all three places.
    const nlohmann::ordered_json dashboard{{"Key sessions", {widget}}};
    return writeDashboardFile(QStringLiteral("key-sessions-dashboard.json"), dashboard);
}

// A stored template shows on a dashboard's template widget; a saved route goes to a fake
// backend as a Garmin course from its page's "Export to Garmin", and the route keeps the
// course id the backend answered.
TEST_F(Journey, AStoredTemplateShowsOnItsWidgetAndASavedRouteExportsToGarmin)
{
    auto &registry = runtime::ServiceRegistry::instance();
    tavrolo::testing::FakeHttpServer backend;
    backend.setHandler([](const tavrolo::testing::RecordedRequest &request) {
        // This path answers the signed-in user's record; without it the request would fall through
        // to the 404 at the end.
        if (request.path() == QLatin1String("/api/users/me"))
            return tavrolo::testing::ScriptedResponse::json(200, garminScreenRecord);
        // Both the method and the path have to match, so a request that only reads from this path
        // gets the 404. The id in the answer is the one the stored route is compared with at the
        // end.
        if (request.method == "POST"
            && request.path() == QLatin1String("/api/garmin/course-api/course"))
            return tavrolo::testing::ScriptedResponse::json(201, R"({"courseId":"e2e-course-7"})");
        return tavrolo::testing::ScriptedResponse::json(404, R"({"message":"not here"})");
    });
    // Unlike the refusal journey, this one signs in with the notifier too, since the export starts
    // from a button on the route's page and not from a state object the journey builds itself.
    std::optional<SignedInBackend> signedIn(
        std::in_place, backend.baseUrl(), SignedInBackend::Sign::InWithNotifier);

    const auto templates = registry.find<planning::AbstractTrainingSessionTemplateRepository>();
    // One step object is shared by all three places in the structure below, so a change to it
    // would show in each of them. Together the three last 3 x 600 = 1800 seconds; the template's
    // planned totals are set by hand and not derived from that.
    const auto interval = std::make_shared<planning::WorkoutStep>(planning::WorkoutStep{
        .name = QStringLiteral("Threshold"),
        .length = {.unit = planning::LengthUnit::second, .value = 600},
        .intensityTarget = planning::IntensityTarget{.unit = planning::IntensityUnit::heartRate,
                                                     .value = 150,
                                                     .minValue = 140,
                                                     .maxValue = 155}});
    tavrolo::testing::awaitTask(templates->saveTemplate(planning::TrainingSessionTemplate{
        .id = QStringLiteral("e2e-widget-template"),
        .title = QStringLiteral("Threshold builder"),
        .description = QStringLiteral("Three long blocks just under threshold."),
        .workoutType = planning::WorkoutType::run,
        .totalTimePlanned = 1.25,
        .distancePlanned = 14000,
        .tssPlanned = 85,
        .structure = {interval, interval, interval},
        .createdDate = common::DateTime::now()}));

    openSidebarPage(QStringLiteral("Home"));
    const QString dashboard = writeTemplateWidgetDashboard(QStringLiteral("e2e-widget-template"));
    // An empty path means that the dashboard file could not be written; it is caught here, before
    // the import is tried with no file.
    ASSERT_FALSE(dashboard.isEmpty());
    ASSERT_TRUE(importDashboardFile(dashboard, QStringLiteral("Key sessions")))
        << dashboardNames().join(u',').toStdString();
    ASSERT_TRUE(switchToDashboard(QStringLiteral("Key sessions")));
    content_widgets::TrainingSessionTemplateWidget *card = nullptr;
    ASSERT_TRUE(waitUntil([&card] {
        // The card is found by its type, and hidden ones are skipped, because the window may still
        // hold widgets of a dashboard that is not the one on show.
        for (auto *shown : RunningApp::instance()
                               .window()
                               ->findChildren<content_widgets::TrainingSessionTemplateWidget *>()) {
            if (shown->isVisible())
                card = shown;
        }
        return card != nullptr;
    })) << shoot(QStringLiteral("47-failed")).toStdString();
    EXPECT_TRUE(showsText(card, QStringLiteral("Threshold builder")));
    // The whole window is searched for the empty-state text, not just the card, so a second
    // template widget without data would be noticed as well.
    EXPECT_FALSE(
        showsText(RunningApp::instance().window(), QStringLiteral("No template data available.")));
    shoot(QStringLiteral("47-template-widget-on-a-dashboard"));

    ASSERT_TRUE(haveEveningLoopRoute());
    ASSERT_TRUE(openMyRoutes());
    routes::RouteListTile *tile = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (tile = routeTile(QStringLiteral("Evening loop"))); }))
        << routeNames().join(u',').toStdString();
    // The id is copied before the route is opened, because the tile belongs to the list and may
    // not outlive the change of page. The database checks and the cleanup need the id later.
    const QString routeId = tile->route().id;
    openRoute(tile);
    QWidget *exportButton = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (exportButton = visibleWidget(QStringLiteral("garminExportButton"))); }, 10s))
        << describeVisible();
    // The tool tip shows whether the route already has a course, so this check relies on a route
    // that has none. The cleanup clears the course id for that reason.
    EXPECT_EQ(exportButton->toolTip(), QStringLiteral("Export to Garmin"));
    const NoticeRecorder notices;
    click(exportButton);
    ASSERT_TRUE(notices.waitFor(
        QStringLiteral("Exported to Garmin: Route \"Evening loop\" synced to Garmin Connect"), 10s))
        << notices.notices().join(u'|').toStdString();
    const auto sent = backend.requestsTo(QStringLiteral("/api/garmin/course-api/course"));
    // The count is asserted before front() is used, since front() on an empty list is undefined.
    // It also shows that one click sent the course once.
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent.front().header("Authorization"), "Bearer e2e-token");
    const auto course = nlohmann::ordered_json::parse(sent.front().body.toStdString());
    EXPECT_EQ(course["courseName"], "Evening loop");
    EXPECT_EQ(course["sportType"], "CYCLING");
    EXPECT_GT(course["coursePoints"].size(), 10U);
    const auto database = registry.find<database::TavroloDatabase>();
    // The route is read straight from the database, so this proves that the course id was stored
    // and not only shown on the page.
    const auto stored = tavrolo::testing::awaitTask(routes::getSavedRouteById(*database, routeId));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->garminCourseId, QStringLiteral("e2e-course-7"));
    // The page reloads the route: the same button now updates the course.
    EXPECT_TRUE(waitUntil([] {
        // The button is fetched on each poll, since the reload may replace it; the one clicked
        // earlier is not used again.
        QWidget *button = visibleWidget(QStringLiteral("garminExportButton"));
        return button && button->toolTip() == QStringLiteral("Update on Garmin");
    })) << describeVisible();
    shoot(QStringLiteral("47-route-exported-to-garmin"));

    // The journeys after this one meet no widget, template or course of this one.
    closeDetailWindows();
    // The course id is set to an empty optional explicitly, and the condition limits the update to
    // this route. The route itself stays stored, so without this a later export of it would start
    // from "Update on Garmin".
    tavrolo::testing::awaitTask(
        database->update(database::SavedRoutesCompanion{}.set(&database::SavedRoute::garminCourseId,
                                                              std::optional<QString>()),
                         database::equals(&database::SavedRoute::id, routeId)));
    tavrolo::testing::awaitTask(templates->deleteTemplate(QStringLiteral("e2e-widget-template")));
    signedIn.reset();
    dismissOverlays();
}

// The planning page from the sidebar: its load card over the calendar, the sidebar folded to
// its rail, and the rail's "New Template" opening the editor, in which one phase gets a target
// in its phase editor before the template is saved and stored.
TEST_F(Journey, APlanningTemplateIsCreatedFromTheRailWithAPhaseAndATarget)
{
    auto &registry = runtime::ServiceRegistry::instance();
    const NoticeRecorder notices;
    openSidebarPage(QStringLiteral("Planning"));
    ASSERT_NE(waitForWidget(QStringLiteral("planning-calendar")), nullptr) << describeVisible();
    ASSERT_NE(visibleWidget(QStringLiteral("planning-load-card")), nullptr) << describeVisible();
    ASSERT_NE(visibleWidget(QStringLiteral("planning-desktop-header")), nullptr);

    clickWhenShown(QStringLiteral("planning-sidebar-collapse"));
    QWidget *railNew = waitForWidget(QStringLiteral("planning-rail-new-template"));
    ASSERT_NE(railNew, nullptr) << describeVisible();
    // The rail's button can be visible before the sidebar has its final width, so the width is
    // polled until it reaches the rail's 44 pixels.
    ASSERT_TRUE(waitUntil([] {
        QWidget *sidebar = visibleWidget(QStringLiteral("planning-sidebar"));
        return sidebar && sidebar->width() == 44;
    }));
    const auto preferences = registry.find<platform::PreferencesStore>();
    // The fold is also kept in the preferences, so it would outlast this journey; that is why the
    // sidebar is expanded again at the end and the same key is checked for false.
    EXPECT_EQ(preferences->getBool(QStringLiteral("planning_sidebar_collapsed")), true);
    shoot(QStringLiteral("41-planning-rail"));
    click(railNew);

    QWidget *editor = waitForWidget(QStringLiteral("complexTemplateEditor"));
    ASSERT_NE(editor, nullptr) << describeVisible();
    EXPECT_TRUE(showsText(editor, QStringLiteral("Create template")));
    EXPECT_TRUE(showsText(editor, QStringLiteral("No phases yet")));
    typeInto(visibleWidget(QStringLiteral("templateNameField")), QStringLiteral("Journey tempo"));
    // A tag typed while creating waits as a grey chip until the save links it.
    QWidget *tagInput = visibleWidget(QStringLiteral("templateTagInput"));
    ASSERT_NE(tagInput, nullptr) << describeVisible();
    QWidget *addTag = nullptr;
    // The button has no name the journey could use, so it is picked by its tool tip among the tag
    // input's visible children.
    for (QWidget *child : tagInput->findChildren<QWidget *>()) {
        if (child->isVisible() && child->toolTip() == QStringLiteral("Add tag"))
            addTag = child;
    }
    ASSERT_NE(addTag, nullptr);
    click(addTag);
    auto *tagName = tagInput->findChild<QLineEdit *>();
    // The field already exists while hidden, so finding it says nothing about whether it can be
    // typed into; the click on the button is what brings it up.
    ASSERT_TRUE(waitUntil([tagName] { return tagName->isVisible(); }));
    typeInto(tagName, QStringLiteral("Journey intervals"));
    QTest::keyClick(tagName, Qt::Key_Return);
    // The chip has to show before the next step moves the focus away, so that the Return key has
    // surely been taken as the end of the tag's name.
    ASSERT_TRUE(waitUntil([editor] {
        return showsText(editor, QStringLiteral("Journey intervals"));
    })) << describeVisible();
    clickWhenShown(QStringLiteral("addFirstPhaseButton"));
    // The dropdown's name says that the new phase has no target yet. Waiting for it also confirms
    // that adding the phase opened its editor.
    auto *targetType =
        qobject_cast<kit::DropdownButtonBase *>(waitForWidget(QStringLiteral("target_type_none")));
    ASSERT_NE(targetType, nullptr) << describeVisible();
    // Percent of threshold heart rate: a range typed as two numbers.
    targetType->pickIndex(3);
    // The two range fields belong to the kind of target just chosen and are waited for, as they
    // come up only after the choice.
    QWidget *minimum = waitForWidget(QStringLiteral("targetMinEditor"));
    QWidget *maximum = waitForWidget(QStringLiteral("targetMaxEditor"));
    ASSERT_NE(minimum, nullptr) << describeVisible();
    ASSERT_NE(maximum, nullptr);
    typeInto(minimum, QStringLiteral("85"));
    typeInto(maximum, QStringLiteral("92"));
    // Leaving the phase editor hands its edits over.
    clickWhenShown(QStringLiteral("templateNameField"));
    auto *templateEditor = qobject_cast<planning_ui::ComplexTemplateEditor *>(editor);
    ASSERT_NE(templateEditor, nullptr);
    ASSERT_TRUE(waitUntil(
        [templateEditor] {
            // The terms go from the outside in: size before index, target before its maximum. The
            // maximum was typed last, so its arrival shows that the editor has handed over the
            // finished range and not a half-typed one.
            return templateEditor->phases().size() == 1
                   && templateEditor->phases()[0]->intensityTarget.has_value()
                   && templateEditor->phases()[0]->intensityTarget->maxValue.has_value();
        },
        5s))
        << describeVisible();
    ASSERT_NE(waitForWidget(QStringLiteral("templatePreviewSection")), nullptr);
    // The preview's time axis reads as a clock at regular clock steps from the start.
    planning_ui::TemplatePreviewChart *preview = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // The chart may exist before it has anything to draw, so the wait ends only once it is
        // visible and has a line; the axis read below would otherwise be that of an empty chart.
        preview = editor->findChild<planning_ui::TemplatePreviewChart *>();
        return preview && preview->isVisible() && !preview->canvas()->data().lineSeries.empty();
    })) << describeVisible();
    const chart_core::ChartCanvasData &axis = preview->canvas()->data();
    const chart_core::ChartSideTitles &bottom = axis.titles.bottom;
    ASSERT_TRUE(bottom.interval.has_value());
    // The remainder is zero only when the interval is a whole number: 2 gives 120 and leaves 0,
    // while 2.5 gives 150 and leaves 30. A fractional interval would put the labels on uneven
    // clock times.
    EXPECT_EQ(std::fmod(*bottom.interval * 60.0, 60.0), 0.0) << *bottom.interval;
    QStringList ticks;
    // The ticks are computed from the axis's own range and settings and named by its own label
    // builder, so the texts checked are those the chart works with and not a copy of its rules.
    for (const double value : chart_core::chartTickValues(
             axis.minX, axis.maxX, bottom.interval, bottom.includeMin, bottom.includeMax))
        ticks << bottom.labelBuilder(value, {}).text;
    // At least two ticks are required, because the loop below would pass without checking anything
    // on an empty list and front() needs an entry.
    ASSERT_GE(ticks.size(), 2) << ticks.join(u'|').toStdString();
    // The hours are optional and the seconds always have two digits: "0:00", "12:30" and "1:05:00"
    // match, while "90" or "5 min" does not.
    static const QRegularExpression clock(QStringLiteral(R"(^(\d+:)?\d{1,2}:\d\d$)"));
    for (const QString &tick : ticks)
        EXPECT_TRUE(clock.match(tick).hasMatch()) << tick.toStdString();
    EXPECT_EQ(ticks.front(), QStringLiteral("0:00"));
    shoot(QStringLiteral("41-planning-template-editor"));
    scrollTo(preview);
    waitForStillScreen();
    shoot(QStringLiteral("41-planning-template-preview-time-axis"));

    clickWhenShown(QStringLiteral("templateSaveButton"));
    EXPECT_TRUE(notices.waitFor(QStringLiteral("Template created successfully")))
        << notices.notices().join(u'|').toStdString();
    ASSERT_NE(waitForWidget(QStringLiteral("planning-calendar")), nullptr) << describeVisible();
    const auto templates = registry.find<planning::AbstractTrainingSessionTemplateRepository>();
    std::optional<planning::TrainingSessionTemplate> saved;
    // The editor gives the new template its id, so the journey finds it by the title it typed.
    // That title has to stay unique among the stored templates.
    for (const auto &candidate : tavrolo::testing::awaitTask(templates->getTemplates())) {
        if (candidate.title == QStringLiteral("Journey tempo"))
            saved = candidate;
    }
    ASSERT_TRUE(saved.has_value());
    ASSERT_EQ(saved->structure.size(), 1u);
    ASSERT_TRUE(saved->structure[0]->intensityTarget.has_value());
    // The target's kind was picked by its position in the dropdown, so this is the check that
    // entry 3 is still percent of threshold heart rate; reordering the entries would show up here.
    EXPECT_EQ(saved->structure[0]->intensityTarget->unit,
              planning::IntensityUnit::percentOfThresholdHr);
    // No load was typed in the editor, so a value above zero has to come from the phase and its
    // target. A missing value counts as 0 and fails too.
    EXPECT_GT(saved->tssPlanned.value_or(0), 0);
    ASSERT_EQ(saved->tagIds.size(), 1u);
    // The tag is checked on both sides: the template lists one tag id, and the database has the
    // link and the typed name behind it. An id without a stored link would pass the first check
    // but not this one.
    const auto linkedTags = tavrolo::testing::awaitTask(
        planning::getTemplateTagsWithColors(registry.find<database::TavroloDatabase>(), saved->id));
    ASSERT_EQ(linkedTags.size(), 1u);
    EXPECT_EQ(linkedTags[0].tag.customName, QStringLiteral("Journey intervals"));
    shoot(QStringLiteral("41-planning-template-saved"));

    // The journeys after this one meet the full sidebar and no template of this one.
    clickWhenShown(QStringLiteral("planning-rail-expand"));
    // The sidebar is waited for before the preference is read, so the expansion has taken effect
    // by then.
    ASSERT_TRUE(waitUntil([] { return visibleWidget(QStringLiteral("planning-sidebar-slot")); }));
    EXPECT_EQ(preferences->getBool(QStringLiteral("planning_sidebar_collapsed")), false);
    tavrolo::testing::awaitTask(templates->deleteTemplate(saved->id));
    dismissOverlays();
    openSidebarPage(QStringLiteral("Home"));
}

} // namespace
} // namespace tavrolo::e2e
