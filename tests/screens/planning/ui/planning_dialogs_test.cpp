/*
 * Drives the dialogs for template assignment, training blocks, route plan import and planning
 * settings through a shown window. A test seeds the store, starts the planning state where the
 * dialog needs it, shows a window and calls open(), which starts the dialog's task without waiting
 * for its end and lets events settle so the widgets can be pressed. Afterwards it reads the stored
 * sessions, the toast, the log or the answer kept in m_result. That slot is shared, so result()
 * must be asked for the type of the last dialog opened with an answer.
 */
#include "features/settings/athlete_settings_notifier.h"
#include "planning_screens_fixture.h"
#include "runtime/tasks.h"
#include "screens/planning/ui/block_preview_grid.h"
#include "screens/planning/ui/internal/planning_dialog_parts.h"
#include "screens/planning/ui/planning_settings_dialog.h"
#include "screens/planning/ui/route_plan_import_dialog.h"
#include "screens/planning/ui/template_assignment_dialog.h"
#include "screens/planning/ui/training_block_dialog.h"
#include "support/await_task.h"
#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/choice/tavrolo_switch.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/input/tavrolo_time_of_day_picker.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QSpinBox>
#include <QUuid>

#include <set>

namespace tavrolo::planning {
namespace {

using common::DateTime;
using tavrolo::testing::settleEvents;

/// Records the choices a planning settings load hands it.
class RecordedChoices final : public settings::AthleteLoadMetricChoices
{
public:
    // Both values are replaced on each call, so passing nullopt clears an earlier choice.
    void setChoices(std::optional<QString> acute, std::optional<QString> chronic) override
    {
        m_acute = std::move(acute);
        m_chronic = std::move(chronic);
    }

    std::optional<QString> acuteLoadMetric() const override { return m_acute; }

    std::optional<QString> chronicLoadMetric() const override { return m_chronic; }

private:
    // Empty until the first setChoices, so the getters answer nullopt before that.
    std::optional<QString> m_acute, m_chronic;
};

/// Replaces a field's text as a paste would: the field hears one edit.
void replaceText(kit::TavroloFieldBase *field, const QString &text)
{
    // A failed ASSERT leaves this helper alone; the calling test runs on and fails at its own
    // checks.
    ASSERT_NE(field, nullptr);
    auto *line = qobject_cast<QLineEdit *>(field->editor());
    ASSERT_NE(line, nullptr);
    line->selectAll();
    // Inserting over the selection changes the text once. Clearing first and typing afterwards
    // would let the field hear an empty text in between. Empty text has nothing to insert, so the
    // selection is deleted instead.
    if (text.isEmpty())
        line->del();
    else
        line->insert(text);
}

class PlanningDialogsTest : public testing::PlanningScreensFixture
{
protected:
    // For dialogs that answer nothing. It leaves m_result as it was, so an answer from an earlier
    // dialog stays readable.
    void open(QCoro::Task<void> task)
    {
        runtime::fireAndForget(std::move(task), QStringLiteral("dialog"));
        settleEvents();
    }

    /// Runs a dialog opener and keeps its result.
    template<typename U>
    void open(QCoro::Task<std::optional<U>> task)
    {
        // The outer optional is empty while the dialog runs, the inner one when it closed without
        // an answer. A block dialog confirmed with zero sessions therefore gives an outer value
        // that holds an inner 0, which differs from both. The slot is shared with the running
        // task, so it stays valid even if another open() replaces m_result.
        auto slot = std::make_shared<std::optional<std::optional<U>>>();
        m_result = slot;
        // The task and the slot come in as parameters because a coroutine keeps its parameters in
        // its own frame. Captures would live in this lambda object, which is gone once open()
        // returns while the dialog is still waiting.
        auto keep =
            [](QCoro::Task<std::optional<U>> running,
               std::shared_ptr<std::optional<std::optional<U>>> answer) -> QCoro::Task<void> {
            *answer = co_await std::move(running);
        };
        runtime::fireAndForget(keep(std::move(task), slot), QStringLiteral("dialog"));
        // Lets the dialog build and show itself, so the caller can find its widgets right after
        // open().
        settleEvents();
    }

    template<typename T>
    std::optional<std::optional<T>> &result()
    {
        // The cast is unchecked: T must be the U of the last answering open(), and such a call
        // must have come first. The reference goes to the live slot, so a polling caller sees the
        // answer arrive.
        return *static_cast<std::optional<std::optional<T>> *>(m_result.get());
    }

    bool waitClosed()
    {
        // Counts all surfaces over the window, so a question still standing on top of a dialog
        // keeps this waiting too.
        return testing::waitFor([this] { return openSurfaces() == 0; });
    }

    // Holds the slot without its type, since the answer type differs per dialog. A
    // shared_ptr<void> made from a typed one still destroys the object as its real type.
    std::shared_ptr<void> m_result;
};

// ---- Template assignment

TEST_F(PlanningDialogsTest, ASlotTimeIsScheduledAsGivenAndReportedWithItsCallback)
{
    storeTemplate(testing::workoutTemplate(QStringLiteral("t-run"), QStringLiteral("Easy run")));
    storeTemplate(testing::workoutTemplate(
        QStringLiteral("t-swim"), QStringLiteral("Drills"), WorkoutType::swim));
    PlanningState &planning = startState();
    showWindow(1200);
    int callbacks = 0;
    open(showTemplateAssignmentDialog(
        m_window.get(), [&] { ++callbacks; }, &planning, DateTime::local(2026, 3, 4, 14, 30)));
    auto *schedule = find(QStringLiteral("assignment-schedule"));
    ASSERT_NE(schedule, nullptr);
    // Nothing is chosen yet, so the button is off; picking a row below turns it on.
    EXPECT_FALSE(schedule->isEnabled());
    // Row 1 is the second entry, counted from zero. The template id checked below shows it to be
    // the swim workout.
    press(QStringLiteral("assignment-template-1"));
    EXPECT_TRUE(schedule->isEnabled());
    press(QStringLiteral("assignment-schedule"));
    ASSERT_TRUE(waitClosed());
    // The toast may come after the dialog has gone, so it is polled for and not read at once.
    ASSERT_TRUE(testing::waitFor([&] { return !toastText().isEmpty(); }));
    EXPECT_EQ(toastText(), QStringLiteral("Training session scheduled successfully"));
    EXPECT_EQ(callbacks, 1);
    const auto stored = storedSessions();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].templateId, QStringLiteral("t-swim"));
    // The slot's 14:30 must survive as well as its day.
    EXPECT_EQ(stored[0].scheduledDate, DateTime::local(2026, 3, 4, 14, 30));
    EXPECT_EQ(stored[0].status, PlannedSessionStatus::scheduled);
    // A new session gets a random UUID as its id, which is version 4.
    EXPECT_EQ(QUuid::fromString(stored[0].id).version(), QUuid::Random);
}

TEST_F(PlanningDialogsTest, EditingMovesOnlyTheTimeAndKeepsEverythingElse)
{
    const auto run = testing::workoutTemplate(QStringLiteral("t-run"), QStringLiteral("Easy run"));
    storeTemplate(run);
    PlannedTrainingSession existing = testing::plannedOn(
        QStringLiteral("s-1"), QStringLiteral("t-run"), DateTime::local(2026, 3, 4, 7, 0));
    // Status, notes, schedule id and block id all get a value, so an edit that rebuilt the session
    // from its template and time would visibly lose them.
    existing.status = PlannedSessionStatus::completed;
    existing.notes = QStringLiteral("hill repeats");
    existing.garminScheduleId = QStringLiteral("g-7");
    existing.trainingBlockId = QStringLiteral("block-1");
    storeSession(existing);
    PlanningState &planning = startState();
    showWindow(1200);
    int callbacks = 0;
    open(showTemplateAssignmentDialog(
        m_window.get(), [&] { ++callbacks; }, &planning, existing.scheduledDate, existing, run));
    // Given a session and its template, the dialog shows that template on a card and offers no
    // list to pick another from.
    EXPECT_EQ(find(QStringLiteral("assignment-template-list")), nullptr);
    EXPECT_NE(find(QStringLiteral("assignment-template-card")), nullptr);
    auto *time = find<kit::TavroloTimeOfDayPicker>(QStringLiteral("assignment-time"));
    ASSERT_NE(time, nullptr);
    // Two changes: the day stays and only the last hour and minute count.
    time->hours()->setValue(11);
    time->minutes()->setValue(5);
    // The time goes from 07:00 to 11:00, 11:05 and at last 18:05, which is what must be stored.
    time->hours()->setValue(18);
    press(QStringLiteral("assignment-schedule"));
    ASSERT_TRUE(waitClosed());
    ASSERT_TRUE(testing::waitFor([&] { return !toastText().isEmpty(); }));
    EXPECT_EQ(toastText(), QStringLiteral("Training session updated successfully"));
    // Editing does not call the callback, whereas scheduling a new session in the test above calls
    // it once.
    EXPECT_EQ(callbacks, 0);
    const auto stored = storedSessions();
    ASSERT_EQ(stored.size(), 1u);
    // One row with the old id means the session was overwritten, not stored again beside the
    // first.
    EXPECT_EQ(stored[0].id, existing.id);
    EXPECT_EQ(stored[0].scheduledDate, DateTime::local(2026, 3, 4, 18, 5));
    EXPECT_EQ(stored[0].status, PlannedSessionStatus::completed);
    EXPECT_EQ(stored[0].notes, existing.notes);
    EXPECT_EQ(stored[0].garminScheduleId, existing.garminScheduleId);
    EXPECT_EQ(stored[0].trainingBlockId, existing.trainingBlockId);
    EXPECT_TRUE(stored[0].modifiedDate);
}

TEST_F(PlanningDialogsTest, OnAPhoneTheSheetsCheckMarkWaitsForATemplate)
{
    PlanningState &planning = startState();
    showWindow(1200);
    // No templates: nothing to pick, nothing to schedule.
    open(showTemplateAssignmentDialog(m_window.get(), {}, &planning, DateTime::local(2026, 3, 4)));
    EXPECT_EQ(find(QStringLiteral("assignment-template-0")), nullptr);
    EXPECT_NE(find(QStringLiteral("assignment-no-templates")), nullptr);
    EXPECT_FALSE(find(QStringLiteral("assignment-schedule"))->isEnabled());
    // Closes the dialog without a choice, so the count of open surfaces is back at zero before the
    // next window.
    kit::OverlayHost::of(m_window.get())->dismissAll();
    ASSERT_TRUE(waitClosed());

    storeTemplate(testing::workoutTemplate(QStringLiteral("t-run"), QStringLiteral("Easy run")));
    // The state was started before this template was stored, so it is made to read again before a
    // dialog is opened on it.
    tavrolo::testing::awaitTask(planning.refresh());
    // At 599 wide the same opener shows a sheet page, whose header check mark takes the place of
    // the schedule button.
    showWindow(599);
    open(showTemplateAssignmentDialog(m_window.get(), {}, &planning, DateTime::local(2026, 3, 4)));
    ASSERT_NE(find(QStringLiteral("sheet-page")), nullptr);
    EXPECT_EQ(find(QStringLiteral("assignment-schedule")), nullptr);
    press(QStringLiteral("sheet-confirm"));
    // Gives a wrong close or save time to happen before the checks that neither did.
    settleEvents(20);
    EXPECT_EQ(openSurfaces(), 1);
    EXPECT_TRUE(storedSessions().empty());
    press(QStringLiteral("assignment-template-0"));
    press(QStringLiteral("sheet-confirm"));
    ASSERT_TRUE(waitClosed());
    EXPECT_EQ(storedSessions().size(), 1u);
}

// ---- Training block

TEST_F(PlanningDialogsTest, TheBlockGridFollowsStartWeeksAndTheSelectionOrder)
{
    for (const char *id : {"A", "B", "C"})
        storeTemplate(
            testing::workoutTemplate(QString::fromLatin1(id), QStringLiteral("Workout ") + id));
    PlanningState &planning = startState();
    showWindow(1200, nullptr, 1000);
    open(showTrainingBlockDialog(m_window.get(), DateTime::local(2026, 3, 4), &planning));
    auto *dialog = find<TrainingBlockDialog>(QStringLiteral("training-block-dialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(find(QStringLiteral("block-preview-empty"))->isVisible());
    EXPECT_FALSE(find(QStringLiteral("block-create"))->isEnabled());
    // The click order C, A, B differs from the stored order A, B, C, so the colours below can tell
    // which of the two the grid follows. Chips are matched by their templateId property, which
    // makes their place on screen irrelevant.
    for (const char *id : {"C", "A", "B"}) {
        for (auto *chip : m_window->findChildren<internal::SelectChip *>()) {
            if (chip->property("templateId").toString() == QString::fromLatin1(id))
                tavrolo::testing::clickCentre(chip);
        }
    }
    const BlockGridLayout &grid = dialog->previewGrid()->layoutData();
    // Four weeks from Wednesday 4 March 2026 end on Tuesday 31 March. In weeks from Monday to
    // Sunday these 28 days touch five rows, the first and the last of them partly filled.
    EXPECT_EQ(grid.rows.size(), 5u);
    // Columns count from Monday as 0, so index 2 is the Wednesday on which the block starts.
    ASSERT_TRUE(grid.rows.front()[2]);
    EXPECT_EQ(grid.rows.front()[2]->fill, QColor(0x64B5F6)); // C on the Wednesday
    EXPECT_EQ(grid.rows.front()[3]->fill, QColor(0x81C784)); // A
    EXPECT_EQ(grid.rows.front()[4]->fill, QColor(0xFFB74D)); // B
    EXPECT_FALSE(grid.rows.back()[2]);                       // the last row ends on a Tuesday
    EXPECT_TRUE(find(QStringLiteral("block-create"))->isEnabled());

    // Typed counts beyond the bounds, letters and blanks leave the values in force.
    auto *weeks = find<kit::TavroloDenseTextField>(QStringLiteral("block-weeks"));
    auto *perDay = find<kit::TavroloDenseTextField>(QStringLiteral("block-sessions-per-day"));
    ASSERT_TRUE(weeks && perDay);
    // Each text goes to both fields. Whatever the field shows meanwhile, the dialog's inputs must
    // still be 4 weeks and 1 session a day afterwards.
    for (const char *typed : {"157", "-2", "x", "", "100000000"}) {
        replaceText(weeks, QString::fromLatin1(typed));
        replaceText(perDay, QString::fromLatin1(typed));
    }
    EXPECT_EQ(dialog->inputs().weeks, 4);
    EXPECT_EQ(dialog->inputs().sessionsPerDay, 1);
    // 156 weeks is accepted where 157 was refused, so it is the highest count allowed. 11 sessions
    // a day is already too many and leaves the 1 in force.
    replaceText(weeks, QStringLiteral("156"));
    replaceText(perDay, QStringLiteral("11"));
    EXPECT_EQ(dialog->inputs().weeks, 156);
    EXPECT_EQ(dialog->inputs().sessionsPerDay, 1);
}

// The legend wraps into lines of the grid's width: wide, any number of entries take the one
// line an empty legend keeps; narrower than an entry, each entry takes a line of the same height.
TEST_F(PlanningDialogsTest, TheBlockGridsLegendTakesALinePerWrappedEntry)
{
    // The grid has no rows and is not shown, so its height for a width differs between calls by
    // the legend alone.
    const auto heightWith = [](int entries, int width) {
        BlockGridLayout layout;
        for (int i = 0; i < entries; ++i)
            layout.legend.push_back({QStringLiteral("Workout %1").arg(i), QColor(0x64B5F6)});
        BlockPreviewGrid grid;
        grid.setLayoutData(std::move(layout));
        return grid.heightForWidth(width);
    };
    const int oneLine = heightWith(0, 800);
    EXPECT_EQ(heightWith(1, 800), oneLine);
    EXPECT_EQ(heightWith(3, 800), oneLine);
    // A single entry wider than the grid still stays on the first line, as there is nothing before
    // it to wrap away from.
    EXPECT_EQ(heightWith(1, 1), oneLine);
    // At width 1 two entries take two lines, so the growth over one line is the height of one
    // further line. Three entries must then add exactly two such steps.
    const int lineStep = heightWith(2, 1) - oneLine;
    EXPECT_GT(lineStep, 0);
    EXPECT_EQ(heightWith(3, 1), oneLine + 2 * lineStep);
}

TEST_F(PlanningDialogsTest, ZeroSessionsADayConfirmsZeroCreatesNothingAndClosesWithZero)
{
    storeTemplate(testing::workoutTemplate(QStringLiteral("A"), QStringLiteral("Workout A")));
    PlanningState &planning = startState();
    showWindow(1200, nullptr, 1000);
    open(showTrainingBlockDialog(m_window.get(), DateTime::local(2026, 3, 2), &planning));
    for (auto *chip : m_window->findChildren<internal::SelectChip *>()) {
        if (chip->property("templateId").toString() == QStringLiteral("A"))
            tavrolo::testing::clickCentre(chip);
    }
    // Zero is a valid count here, unlike the -2 refused in the test above, so the dialog goes on
    // to its question.
    replaceText(find<kit::TavroloDenseTextField>(QStringLiteral("block-sessions-per-day")),
                QStringLiteral("0"));

    // Declining keeps the dialog and its inputs.
    press(QStringLiteral("block-create"));
    // The question opens as a second surface over the block dialog, which stays open below it.
    auto *question = find(QStringLiteral("dialog-kit-alert"));
    ASSERT_NE(question, nullptr);
    QStringList texts;
    for (const QLabel *label : question->findChildren<QLabel *>())
        texts << label->text();
    // Four weeks from 2 March cover 28 days with the first one counted, so the last day named is
    // 29 March.
    EXPECT_TRUE(texts.contains(QStringLiteral("Create 0 sessions from 2026-03-02 to 2026-03-29?")))
        << texts.join(u'|').toStdString();
    press(QStringLiteral("dialog-cancel"));
    settleEvents(20);
    // Cancelling closed the question alone; the one surface left is the block dialog, with its
    // zero still in force.
    EXPECT_EQ(openSurfaces(), 1);
    EXPECT_EQ(
        find<TrainingBlockDialog>(QStringLiteral("training-block-dialog"))->inputs().sessionsPerDay,
        0);

    press(QStringLiteral("block-create"));
    press(QStringLiteral("dialog-confirm"));
    ASSERT_TRUE(waitClosed());
    ASSERT_TRUE(testing::waitFor([&] { return result<int>().has_value(); }));
    // An inner 0 says the block was confirmed and created nothing. A dismissed dialog would leave
    // the inner optional empty.
    EXPECT_EQ(result<int>(), std::optional<std::optional<int>>(std::optional<int>(0)));
    EXPECT_TRUE(storedSessions().empty());
}

// ---- Route plan import

routes::RoutePlan coastPlan()
{
    // Nine days with every third one a rest make days 3, 6 and 9 rest days and leave six for
    // sessions. The plan's own start in 2024 lies far from the calendar dates passed in by the
    // tests, so taking the wrong one shows.
    routes::RoutePlan plan;
    plan.id = QStringLiteral("plan-1");
    plan.routeId = QStringLiteral("route-1");
    plan.routeName = QStringLiteral("Coast path");
    plan.title = QStringLiteral("Autumn block");
    plan.startDate = DateTime::local(2024, 10, 26);
    plan.durationDays = 9;
    plan.sessionsPerDay = 1;
    plan.restDayEvery = 3;
    return plan;
}

// Joins the labels of one day's row, as in "Day 1 · 2026-03-02 / 1 sessions". The index counts
// from zero while the shown day counts from one. The text is empty as long as the row does not
// exist, which lets callers poll for it.
QString dayLine(QWidget &window, int index)
{
    auto *row = window.findChild<QWidget *>(QStringLiteral("route-import-day-%1").arg(index));
    if (!row)
        return {};
    QStringList parts;
    for (const QLabel *label : row->findChildren<QLabel *>())
        parts << label->text();
    return parts.join(QStringLiteral(" / "));
}

TEST_F(PlanningDialogsTest, WithoutPlansOrWhenTheyCannotBeReadTheImportSaysSoAndIsOff)
{
    PlanningState &planning = startState();
    for (const bool failing : {false, true}) {
        // The failing pass has a plan to offer, so its empty view can only come from the failed
        // read.
        m_routePlans->plans = failing ? std::vector{coastPlan()} : std::vector<routes::RoutePlan>{};
        m_routePlans->failing = failing;
        // Drops what was logged before, so the error looked up below belongs to this pass.
        m_logs.clear();
        showWindow(1200, nullptr, 1000);
        open(showRoutePlanImportDialog(m_window.get(), DateTime::local(2026, 3, 2), &planning));
        // Plans are loaded after the dialog opens, so the empty state is waited for.
        ASSERT_TRUE(testing::waitFor([&] { return find(QStringLiteral("route-import-empty")); }))
            << failing;
        EXPECT_EQ(find<QLabel>(QStringLiteral("route-import-empty"))->text(),
                  QStringLiteral("No route plans available."));
        EXPECT_FALSE(find(QStringLiteral("route-import-confirm"))->isEnabled());
        EXPECT_EQ(find(QStringLiteral("route-import-loading")), nullptr);
        // Both passes look alike to the user; the error in the log is what tells a failed read
        // from an empty list.
        EXPECT_EQ(m_logs.messages(logging::LogLevel::Error)
                      .contains(QStringLiteral("Failed to load route plans")),
                  failing);
        // The dialog must be gone before the next pass shows its own window.
        kit::OverlayHost::of(m_window.get())->dismissAll();
        ASSERT_TRUE(waitClosed());
    }
}

TEST_F(PlanningDialogsTest, RestDaysImportedAnywayReadSessionDayAndTheCalendarDateIsTheStart)
{
    storeTemplate(testing::workoutTemplate(QStringLiteral("t-run"), QStringLiteral("Easy run")));
    PlanningState &planning = startState();
    m_routePlans->plans = {coastPlan()};
    showWindow(1200, nullptr, 1000);
    open(showRoutePlanImportDialog(m_window.get(), DateTime::local(2026, 3, 2), &planning));
    // The day rows appear once the plans are loaded; reading them earlier would give empty lines.
    ASSERT_TRUE(testing::waitFor([&] { return !dayLine(*m_window, 0).isEmpty(); }));
    EXPECT_EQ(dayLine(*m_window, 0), QStringLiteral("Day 1 · 2026-03-02 / 1 sessions"));
    EXPECT_EQ(dayLine(*m_window, 2), QStringLiteral("Day 3 · 2026-03-04 / Rest"));
    // The named widget is the container, and the tick box inside it is what has to be clicked.
    tavrolo::testing::clickCentre(find(QStringLiteral("route-import-keep-rest"))
                                      ->findChild<kit::TavroloDataTickCheckbox *>());
    // Indexes 2, 5 and 8 are days 3, 6 and 9, the plan's rest days. With the box ticked they count
    // as session days too.
    for (int index : {2, 5, 8})
        EXPECT_TRUE(dayLine(*m_window, index).endsWith(QStringLiteral("Session day"))) << index;
    EXPECT_TRUE(dayLine(*m_window, 1).endsWith(QStringLiteral("1 sessions")));
    EXPECT_TRUE(find(QStringLiteral("route-import-confirm"))->isEnabled());
    press(QStringLiteral("route-import-confirm"));
    ASSERT_TRUE(waitClosed());
    ASSERT_TRUE(testing::waitFor([&] { return result<int>().has_value(); }));
    // Six session days and three former rest days make nine sessions.
    EXPECT_EQ(result<int>(), std::optional<std::optional<int>>(std::optional<int>(9)));
    const auto stored = storedSessions();
    ASSERT_EQ(stored.size(), 9u);
    // The set is sorted, so its first element is the earliest day. 4 March was a rest day before
    // the tick and must now be among the stored days.
    std::set<QDate> days;
    for (const auto &session : stored)
        days.insert(session.scheduledDate.date());
    EXPECT_TRUE(days.contains(QDate(2026, 3, 4)));
    EXPECT_EQ(*days.begin(), QDate(2026, 3, 2));
}

// ---- Planning settings

class PlanningSettingsDialogTest : public PlanningDialogsTest
{
protected:
    // The callbacks read the failure flags when they are called, so a test can set a flag before
    // or after taking the services. They capture the fixture, which has to outlive any dialog
    // using them.
    PlanningSettingsDialogServices services()
    {
        PlanningSettingsDialogServices made;
        made.save = [this](PlanningSettings settings) -> QCoro::Task<void> {
            // Thrown inside a coroutine, this error is kept in the task and reaches whoever awaits
            // the save. The folder callback below is a plain function and throws straight at its
            // caller.
            if (m_failSave)
                throw std::runtime_error("database is locked");
            m_saved.push_back(settings);
            co_return;
        };
        made.applicationFolder = [this]() -> QString {
            if (m_failFolder)
                throw std::runtime_error("settings document unreadable");
            return QStringLiteral("/home/athlete/tavrolo");
        };
        return made;
    }

    bool m_failSave = false;
    bool m_failFolder = false;
    // One entry per save that went through, in order; a refused save throws before it is added.
    std::vector<PlanningSettings> m_saved;
};

TEST_F(PlanningSettingsDialogTest, SavingWritesTheSwitchesCarriesTheHiddenOnesAndCloses)
{
    showWindow(1200);
    PlanningSettings given;
    given.garminApiExportEnabled = true;
    given.appleWatchAutoExportEnabled = true;
    open(showPlanningSettingsDialog(m_window.get(), given, services()));
    auto *dialog = find<PlanningSettingsDialog>(QStringLiteral("planning-settings-dialog"));
    ASSERT_NE(dialog, nullptr);
    // The path is the application folder from the services with the export subfolder added.
    EXPECT_EQ(dialog->exportPath(),
              QStringLiteral("/home/athlete/tavrolo/GarminPlannedWorkoutFitFiles"));
    // Two switches, neither of them the hidden ones.
    EXPECT_EQ(dialog->findChildren<kit::TavroloSwitch *>().size(), 2);
    press(QStringLiteral("planning-settings-fit-export"));
    EXPECT_TRUE(find<QLabel>(QStringLiteral("planning-settings-export-path"))->isVisible());
    press(QStringLiteral("planning-settings-save"));
    ASSERT_TRUE(waitClosed());
    // The pressed switch is on, the two given but hidden ones come through unchanged, and the
    // untouched sync stays off.
    ASSERT_EQ(m_saved.size(), 1u);
    EXPECT_TRUE(m_saved[0].garminExportEnabled);
    EXPECT_TRUE(m_saved[0].garminApiExportEnabled);
    EXPECT_FALSE(m_saved[0].intervalsPlannedSessionSyncEnabled);
    EXPECT_TRUE(m_saved[0].appleWatchAutoExportEnabled);
    EXPECT_EQ(toastText(), QStringLiteral("Planning settings saved successfully"));
    ASSERT_TRUE(testing::waitFor([&] { return result<PlanningSettings>().has_value(); }));
    // The arrow reaches through the outer optional and value() takes the settings from the inner
    // one, so the dialog answers with exactly what it saved.
    EXPECT_EQ(result<PlanningSettings>()->value(), m_saved[0]);
    // The watch switch was on already: no catch-up.
    EXPECT_FALSE(m_logs.messages().contains(
        QStringLiteral("Apple Watch not available - skipping catch-up sync")));
}

TEST_F(PlanningSettingsDialogTest, AFailedSaveKeepsTheDialogAndAFailedLoadDisablesSave)
{
    showWindow(1200);
    m_failSave = true;
    open(showPlanningSettingsDialog(m_window.get(), PlanningSettings{}, services()));
    // Changes a switch first, so the check after the failed save can tell kept input from a dialog
    // reset to its start.
    press(QStringLiteral("planning-settings-intervals-sync"));
    press(QStringLiteral("planning-settings-save"));
    ASSERT_TRUE(testing::waitFor([&] { return !toastText().isEmpty(); }));
    EXPECT_EQ(toastText(), QStringLiteral("Failed to save settings: database is locked"));
    EXPECT_EQ(openSurfaces(), 1);
    EXPECT_TRUE(
        find<kit::TavroloSwitch>(QStringLiteral("planning-settings-intervals-sync"))->isOn());
    kit::OverlayHost::of(m_window.get())->dismissAll();
    ASSERT_TRUE(waitClosed());

    // After a failed load a save would write every switch off, the hidden ones too.
    m_failSave = false;
    m_failFolder = true;
    PlanningSettings given;
    given.appleWatchAutoExportEnabled = true;
    given.garminApiExportEnabled = true;
    // Narrow enough for the sheet, so saving is tried with the header's check mark this time.
    showWindow(599);
    open(showPlanningSettingsDialog(m_window.get(), given, services()));
    EXPECT_TRUE(m_logs.messages(logging::LogLevel::Error)
                    .contains(QStringLiteral("Error loading planning settings")));
    press(QStringLiteral("sheet-confirm"));
    settleEvents(20);
    // Saving itself would work again here, so an empty list means the failed load held the save
    // back.
    EXPECT_TRUE(m_saved.empty());
    EXPECT_EQ(openSurfaces(), 1);
}

TEST_F(PlanningSettingsDialogTest, ASaveHandsTheLoadMetricChoicesToTheAthleteSettings)
{
    auto choices = std::make_shared<RecordedChoices>();
    auto athlete = std::make_shared<settings::AthleteSettingsNotifier>(
        settings::AthleteSettings::defaultSettings(), &m_registry);
    PlanningSettingsDialogServices withChoices = services();
    withChoices.loadMetricChoices = choices;
    withChoices.athleteSettings = athlete;
    showWindow(1200);
    open(showPlanningSettingsDialog(m_window.get(), PlanningSettings{}, withChoices));
    // The choices are set after the dialog has opened, so the save must use their values of that
    // later moment and not ones read at the start.
    choices->setChoices(QStringLiteral("trimp"), QStringLiteral("tss"));
    press(QStringLiteral("planning-settings-save"));
    ASSERT_TRUE(waitClosed());
    EXPECT_EQ(athlete->settings().acuteLoadMetric, QStringLiteral("trimp"));
    EXPECT_EQ(athlete->settings().chronicLoadMetric, QStringLiteral("tss"));
}

} // namespace
} // namespace tavrolo::planning
