// The assistant's planning tools in the application as main composes it: a template built in
// the editor's assistant mode replaces the open editor's working copy without being stored,
// and a session the assistant schedules shows on the open month view.
#include "features/agent/agent_tool_registry.h"
#include "features/agent/tool_executor.h"
#include "features/planning/planning_repositories.h"
#include "runtime/service_registry.h"
#include "screens/planning/ui/complex_template_editor.h"
#include "screens/planning/ui/month_calendar_view.h"
#include "support/await_task.h"
#include "tests/e2e/agent_tool_steps.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/journey_steps.h"
#include "ui_kit/kit/choice/dropdown_button_base.h"

#include <QDate>
#include <QLineEdit>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <algorithm>

namespace tavrolo::e2e {
namespace {

// Asks the assistant's own listing tool, with no arguments, so a template counts as stored only if
// a model's call would see it. A failed call gives false too, like a title that is not listed.
bool listsTemplateTitled(const QString &title)
{
    const agent::AgentToolResult listed =
        callRegisteredTool("list_training_templates", agent::ToolMap::object());
    // The success check must come first: && stops there on a failed call, whose answer need not
    // hold a "templates" list to walk.
    return listed.success
           && std::ranges::any_of(listed.data["templates"], [&title](const agent::ToolMap &shown) {
                  // The title is turned into a tool value and compared whole, so "base endurance"
                  // or "Base endurance 2" would not count as "Base endurance".
                  return shown["title"] == agent::ToolMap(title.toStdString());
              });
}

TEST_F(Journey, AnEditorModeTemplateReplacesTheOpenEditorsWorkingCopyAndIsNotStored)
{
    // The stored title differs from the one the assistant sends below, so a changed name field can
    // only come from the tool call.
    const StoredRunTemplate stored(QStringLiteral("e2e-editor-mode-base"),
                                   QStringLiteral("Base endurance"));
    // The cast gives null both when no editor opened and when another kind of editor did; the
    // assertion stops the test before the pointer is used.
    auto *editor =
        qobject_cast<planning_ui::ComplexTemplateEditor *>(openTemplateEditorOf(stored.id()));
    ASSERT_NE(editor, nullptr) << describeVisible();
    auto *name = qobject_cast<QLineEdit *>(visibleWidget(QStringLiteral("templateNameField")));
    ASSERT_NE(name, nullptr);
    // Pins the state before the call. Without it the wait below could pass on an editor that never
    // showed the stored template.
    ASSERT_EQ(name->text(), QStringLiteral("Base endurance"));

    // The arguments mix the forms a model may send: "Cycling" for the type the editor calls bike,
    // one phase as an object with its length in minutes, and one as a bare string. With
    // "editor_mode" set, the tool is expected to answer "previewed".
    const agent::AgentToolResult previewed = callRegisteredTool(
        "create_training_template",
        agent::ToolMap::parse(R"({"title": "Assistant threshold", "workoutType": "Cycling",
            "editor_mode": true,
            "structure": [{"name": "Warm up", "intensityClass": "warmUp",
                           "length": {"unit": "minutes", "value": 10}},
                          "Threshold"]})"));
    ASSERT_TRUE(previewed.success) << previewed.error.toStdString();
    EXPECT_EQ(previewed.data["action"], agent::ToolMap("previewed"));

    // The editor may take the template over after the tool has answered, so name, type and phases
    // are polled together. The count of two also makes the indexes 0 and 1 below valid.
    ASSERT_TRUE(waitUntil([&] {
        return name->text() == QStringLiteral("Assistant threshold")
               && editor->draft().workoutType == planning::WorkoutType::bike
               && editor->phases().size() == 2;
    })) << name->text().toStdString();
    EXPECT_EQ(editor->phases()[0]->name, QStringLiteral("Warm up"));
    // Lengths are held in seconds: the 10 minutes sent become 10 * 60 = 600.
    EXPECT_EQ(editor->phases()[0]->length.value, 600);
    // A phase sent as a bare string takes that string as its name.
    EXPECT_EQ(editor->phases()[1]->name, QStringLiteral("Threshold"));
    // The draft's type was checked above; this checks the control the user sees, which must have
    // followed the draft and show the type's label.
    auto *type = qobject_cast<kit::DropdownButtonBase *>(
        visibleWidget(QStringLiteral("templateWorkoutTypeField")));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->shownText(), QStringLiteral("Bike"));
    // The cards are widgets of their own and may appear later than the phases they stand for, so
    // they get a separate wait.
    EXPECT_TRUE(waitUntil([] { return visibleWidgets(QStringLiteral("phaseCard")).size() == 2; }))
        << describeVisible(editor);
    shoot(QStringLiteral("60-assistant-template-in-editor"));

    EXPECT_FALSE(listsTemplateTitled(QStringLiteral("Assistant threshold")));
    // This also gives the check above its weight: the listing works and holds the base template,
    // so the missing title is not just a failed call.
    EXPECT_TRUE(listsTemplateTitled(QStringLiteral("Base endurance")));
}

// The month view is opened before anything is scheduled and is not reopened, so both the new
// session and its later removal have to reach a view already on screen.
TEST_F(Journey, ASessionTheAssistantSchedulesShowsOnTheOpenMonthView)
{
    auto &registry = runtime::ServiceRegistry::instance();
    // Expectations rather than assertions, so one run names every tool that is not registered.
    for (const char *tool : {"create_training_template",
                             "list_training_templates",
                             "update_training_template",
                             "delete_training_template",
                             "schedule_training_session",
                             "update_planned_session",
                             "delete_planned_session",
                             "get_planned_sessions",
                             "list_scheduled_sessions"})
        EXPECT_TRUE(agent::findAgentTool(registry, QString::fromUtf8(tool)).has_value()) << tool;

    ASSERT_TRUE(openPlanningMonth()) << describeVisible();
    // The destructor deletes the template and any session still planned, also when an assertion
    // below returns early.
    ToolMadeTempo tempo(QStringLiteral("Assistant tempo"));
    ASSERT_TRUE(tempo.created().success) << tempo.created().error.toStdString();
    // Read once, so the scheduled day and the cell looked for stay the same if midnight passes
    // during the test.
    const QDate today = QDate::currentDate();
    const agent::AgentToolResult scheduled = tempo.schedule(today);
    ASSERT_TRUE(scheduled.success) << scheduled.error.toStdString();

    // Day cells are named by their ISO date, year-month-day, after the prefix.
    const QString dayName = QStringLiteral("planning-month-day-") + today.toString(Qt::ISODate);
    planning::MonthDayCell *cell = nullptr;
    EXPECT_TRUE(waitUntil([&] {
        // The cell is looked up again on each pass, as a refresh of the month may replace its
        // widgets; a null result just means another try.
        cell = qobject_cast<planning::MonthDayCell *>(visibleWidget(dayName));
        return cell && std::ranges::any_of(cell->strips(), [](const auto &strip) {
                   return strip.planned && strip.label == QStringLiteral("Assistant tempo");
               });
    })) << describeVisible();
    shoot(QStringLiteral("61-assistant-session-on-month"));

    // The id can be dereferenced here because the successful schedule above stored it.
    const agent::AgentToolResult deleted =
        callRegisteredTool("delete_planned_session", {{"sessionId", *tempo.sessionId()}});
    ASSERT_TRUE(deleted.success) << deleted.error.toStdString();
    // Without this the destructor would ask to delete the same session a second time.
    tempo.forgetSession();
    EXPECT_TRUE(waitUntil([&] {
        cell = qobject_cast<planning::MonthDayCell *>(visibleWidget(dayName));
        // The cell must still be there, but it may be empty: none_of holds for no strips at all.
        // The planned flag is left out, so no strip of any kind may keep the label.
        return cell && std::ranges::none_of(cell->strips(), [](const auto &strip) {
                   return strip.label == QStringLiteral("Assistant tempo");
               });
    })) << describeVisible();
}

} // namespace
} // namespace tavrolo::e2e
