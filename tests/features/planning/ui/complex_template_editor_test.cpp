/*
 * Drives the template editor through its widgets and its public calls, on top of a planning state
 * started by the fixture. A test opens the editor, finds widgets by object name, and then reads
 * the outcome from the editor, the visible labels, the toast or the stored templates. Delays run
 * on a manual clock shared with the editor, so they elapse only when a test advances it, whereas
 * queued Qt events and background saves have to be drained or waited for separately. A close
 * callback counts into the fixture, which is how the save tests learn that a save went through.
 */
#include "features/planning/ui/complex_template_editor.h"

#include "features/planning/ui/phase_editor.h"
#include "planning_screens_fixture.h"
#include "runtime/clock.h"
#include "tavrolo_ui_library/kit/choice/dropdown_button_base.h"

#include <QLineEdit>
#include <QTest>

namespace tavrolo::planning_ui {
namespace {

using namespace std::chrono_literals;
using planning::testing::PlanningScreensFixture;

class ComplexTemplateEditorTest : public PlanningScreensFixture
{
protected:
    // Without an argument the editor starts a new template; with one it edits that template.
    // Opening does not store the argument, so a test that needs an existing row must call
    // storeTemplate first.
    ComplexTemplateEditor &open(std::optional<planning::TrainingSessionTemplate> edited = {})
    {
        planning::PlanningState &planning = startState();
        // The callback captures the fixture and the clock is shared with it, so a test can count
        // closes and move the editor's delays forward.
        auto *editor = new ComplexTemplateEditor(
            planning,
            {.edited = std::move(edited), .onClose = [this] { ++closed; }, .clock = clock});
        showWindow(1280, editor);
        return *editor;
    }

    // Reads from the repository and not from the editor, so it shows what was really written. It
    // blocks until the read has finished.
    [[nodiscard]] std::vector<planning::TrainingSessionTemplate> stored()
    {
        return tavrolo::testing::awaitTask(m_templates->getTemplates());
    }

    // Matches the whole label text, not a part of it. isVisible() is true only when the parents
    // are shown too, so text on a hidden section does not count.
    [[nodiscard]] bool shows(const QString &text) const
    {
        for (const QLabel *label : m_window->findChildren<QLabel *>()) {
            if (label->isVisible() && label->text() == text)
                return true;
        }
        return false;
    }

    std::shared_ptr<runtime::ManualClock> clock = std::make_shared<runtime::ManualClock>();
    // Successful saves are awaited as exactly 1; a refused save must leave it at 0.
    int closed = 0;
};

TEST_F(ComplexTemplateEditorTest, ANewTemplateOpensEmptyAndAnUntouchedNameSavesEmpty)
{
    ComplexTemplateEditor &editor = open();
    EXPECT_TRUE(shows(QStringLiteral("Create template")));
    EXPECT_TRUE(shows(QStringLiteral("No phases yet")));
    EXPECT_EQ(find(QStringLiteral("templatePreviewSection")), nullptr);
    QWidget *save = find(QStringLiteral("templateSaveButton"));
    ASSERT_NE(save, nullptr);
    // An empty name does not block saving as long as nothing has triggered the name check, so the
    // button starts enabled and the template is stored with an empty title.
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(editor.canSave());
    EXPECT_EQ(editor.draft().workoutType, planning::WorkoutType::run);

    press(QStringLiteral("templateSaveButton"));
    // The save finishes asynchronously; reading the store before the close callback has run could
    // find it still empty.
    ASSERT_TRUE(planning::testing::waitFor([this] { return closed == 1; }));
    const auto templates = stored();
    ASSERT_EQ(templates.size(), 1u);
    EXPECT_EQ(templates[0].title, QString());
    EXPECT_TRUE(templates[0].id.startsWith(QStringLiteral("template_")));
    EXPECT_EQ(toastText(), QStringLiteral("Template created successfully"));
}

TEST_F(ComplexTemplateEditorTest, AClearedNameIsRequiredOnlyAfterTheDelay)
{
    // This template is never put in the store, which is what lets the count of 0 further down
    // prove that the blocked save wrote nothing.
    ComplexTemplateEditor &editor =
        open(planning::testing::workoutTemplate(QStringLiteral("t-1"), QStringLiteral("Tempo")));
    auto *name = find<QLineEdit>(QStringLiteral("templateNameField"));
    ASSERT_NE(name, nullptr);
    // Opening with a title checks nothing.
    EXPECT_EQ(clock->pendingTimers(), 0);
    name->clear();
    // The two advances pin the delay at exactly 300 ms: after 299 ms there is no error and saving
    // is still possible, and 1 ms later the error appears and the button is disabled.
    clock->advance(299ms);
    EXPECT_FALSE(editor.titleError().has_value());
    EXPECT_TRUE(find(QStringLiteral("templateSaveButton"))->isEnabled());
    clock->advance(1ms);
    EXPECT_EQ(editor.titleError(), QStringLiteral("Required"));
    EXPECT_TRUE(shows(QStringLiteral("Required")));
    EXPECT_FALSE(find(QStringLiteral("templateSaveButton"))->isEnabled());
    EXPECT_FALSE(editor.canSave());

    // A save asked for meanwhile (a host's own action) stores nothing.
    tavrolo::testing::awaitTask(editor.triggerSave());
    EXPECT_EQ(stored().size(), 0u);

    // One character is enough, but the error is cleared by the same delayed check, so the clock
    // has to move another 300 ms first.
    name->setText(QStringLiteral("T"));
    clock->advance(300ms);
    EXPECT_FALSE(editor.titleError().has_value());
    EXPECT_TRUE(find(QStringLiteral("templateSaveButton"))->isEnabled());
}

TEST_F(ComplexTemplateEditorTest, FocusingTheEmptyNameOfANewTemplateAsksForIt)
{
    ComplexTemplateEditor &editor = open();
    auto *name = find<QLineEdit>(QStringLiteral("templateNameField"));
    // Qt gives keyboard focus only within the active window, so the window is activated first and
    // the events are processed before the clock moves. Nothing is typed: focus alone starts the
    // check.
    m_window->activateWindow();
    name->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    clock->advance(300ms);
    EXPECT_EQ(editor.titleError(), QStringLiteral("Required"));
}

TEST_F(ComplexTemplateEditorTest, PhasesAreAddedNestedAndReorderedThroughTheScreen)
{
    ComplexTemplateEditor &editor = open();
    // The first phase comes from the button of the empty state, the later ones from the regular
    // button. Pending events are settled before the widgets are counted.
    press(QStringLiteral("addFirstPhaseButton"));
    press(QStringLiteral("addPhaseButton"));
    press(QStringLiteral("addPhaseButton"));
    tavrolo::testing::settleEvents();
    ASSERT_EQ(editor.phases().size(), 3u);
    EXPECT_NE(find(QStringLiteral("templatePreviewSection")), nullptr);
    EXPECT_EQ(find(QStringLiteral("templateEmptyPhases")), nullptr);
    EXPECT_EQ(m_window->findChildren<planning::PhaseEditor *>().size(), 3);
    auto *summary = find<QLabel>(QStringLiteral("templateLoadSummary"));
    ASSERT_NE(summary, nullptr);
    // Three new phases add up to 15 minutes, so a new phase lasts 5 minutes, the 300 seconds that
    // the save test also relies on.
    EXPECT_TRUE(summary->text().contains(QStringLiteral("Duration: 15m")))
        << summary->text().toStdString();

    // The target index counts positions before the phase is taken out. Moving 0 to 3 in a list of
    // three therefore means "to the end": 1, 2, 3 becomes 2, 3, 1.
    editor.reorderPhases(0, 3);
    std::vector<QString> order;
    for (const auto &phase : editor.phases())
        order.push_back(phase->name);
    EXPECT_EQ(order, (std::vector<QString>{"New phase 2", "New phase 3", "New phase 1"}));

    // The phase editor's own button reaches the editor's list; the old editors go.
    const planning::WorkoutStepPtr last = editor.phases()[2];
    // The editor widget is found by the identity of its phase, because the order of findChildren
    // need not follow the order of the phases after a move.
    planning::PhaseEditor *lastEditor = nullptr;
    for (auto *candidate : m_window->findChildren<planning::PhaseEditor *>()) {
        if (candidate->controller()->phase() == last)
            lastEditor = candidate;
    }
    ASSERT_NE(lastEditor, nullptr);
    ASSERT_TRUE(lastEditor->controller()->options().onAddSubPhase);
    lastEditor->controller()->options().onAddSubPhase();
    tavrolo::testing::settleEvents();
    // The phase is read from the list again because steps are shared as const objects: adding a
    // sub phase puts a new repetition in the slot, while `last` still holds the step as it was.
    EXPECT_EQ(editor.phases()[2]->type, planning::StepType::repetition);
    EXPECT_EQ(editor.phases()[2]->steps->front()->name, QStringLiteral("Sub phase 1"));
    EXPECT_EQ(m_window->findChildren<planning::PhaseEditor *>().size() >= 3, true);
}

TEST_F(ComplexTemplateEditorTest, AnEditHandedOverWhenItsFieldLosesFocusReplacesThePhase)
{
    ComplexTemplateEditor &editor = open();
    editor.addPhase();
    tavrolo::testing::settleEvents();
    // Index 3 selects the percent-of-threshold heart-rate target, which the wait below checks by
    // its unit. The minimum field is looked up only after the events have settled.
    find<kit::DropdownButtonBase>(QStringLiteral("target_type_none"))->pickIndex(3);
    tavrolo::testing::settleEvents();
    auto *minimum = find<QLineEdit>(QStringLiteral("targetMinEditor"));
    ASSERT_NE(minimum, nullptr);
    // The key clicks must reach a field that really has focus, since the test depends on that
    // field losing it later.
    m_window->activateWindow();
    minimum->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    QTest::keyClicks(minimum, QStringLiteral("85"));
    clock->advance(1000ms);
    // Leaving the field hands the edit over from inside the focus change.
    find<QLineEdit>(QStringLiteral("templateNameField"))->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    clock->advance(1000ms);
    // The phase is fetched anew on every poll, because the edit replaces the step object and a
    // reference kept from before would never show the target.
    ASSERT_TRUE(planning::testing::waitFor([&editor] {
        const auto &target = editor.phases()[0]->intensityTarget;
        return target && target->unit == planning::IntensityUnit::percentOfThresholdHr;
    }));
    tavrolo::testing::settleEvents();
    // One editor must remain, and it must hold the very step that is in the list. An editor left
    // on the replaced step would go on editing something the template no longer contains.
    ASSERT_EQ(m_window->findChildren<planning::PhaseEditor *>().size(), 1);
    EXPECT_EQ(m_window->findChildren<planning::PhaseEditor *>()[0]->controller()->phase(),
              editor.phases()[0]);
}

TEST_F(ComplexTemplateEditorTest, SavingAnExistingTemplateKeepsItsIdentity)
{
    planning::TrainingSessionTemplate kept =
        planning::testing::workoutTemplate(QStringLiteral("t-7"), QStringLiteral("Hills"));
    // This id is not touched by the test after opening, so finding it again shows that a save
    // carries it over. The 500 is a value the save has to replace with a newly worked out load.
    kept.garminWorkoutId = QStringLiteral("g-7");
    kept.tssPlanned = 500;
    storeTemplate(kept);
    ComplexTemplateEditor &editor = open(kept);
    EXPECT_TRUE(shows(QStringLiteral("Edit template")));
    editor.addPhase();
    find<QLineEdit>(QStringLiteral("templateNameField"))->setText(QStringLiteral("Hill repeats"));
    // Lets the delayed name check run on the new title before the save is pressed.
    clock->advance(300ms);
    press(QStringLiteral("templateSaveButton"));
    ASSERT_TRUE(planning::testing::waitFor([this] { return closed == 1; }));
    const auto templates = stored();
    ASSERT_EQ(templates.size(), 1u);
    EXPECT_EQ(templates[0].id, QStringLiteral("t-7"));
    EXPECT_EQ(templates[0].title, QStringLiteral("Hill repeats"));
    EXPECT_EQ(templates[0].garminWorkoutId, QStringLiteral("g-7"));
    EXPECT_EQ(templates[0].createdDate.millisecondsSinceEpoch(),
              kept.createdDate.millisecondsSinceEpoch());
    EXPECT_TRUE(templates[0].modifiedDate.has_value());
    ASSERT_TRUE(templates[0].totalTimePlanned.has_value());
    // The only phase is the one added above, 300 seconds; the planned time is stored in hours, so
    // 300 / 3600, about 0.083.
    EXPECT_DOUBLE_EQ(*templates[0].totalTimePlanned, 300.0 / 3600.0);
    EXPECT_NE(templates[0].tssPlanned, 500);
    EXPECT_EQ(toastText(), QStringLiteral("Template updated successfully"));
}

TEST_F(ComplexTemplateEditorTest, ARefusedSaveKeepsTheEditorOpen)
{
    // The template store refuses a tag that is not in the catalogue.
    planning::TrainingSessionTemplate kept =
        planning::testing::workoutTemplate(QStringLiteral("t-8"), QStringLiteral("Tagged"));
    // Stored before the unknown tag is added, so the setup write succeeds and only the editor's
    // own save is refused.
    storeTemplate(kept);
    kept.tagIds = {QStringLiteral("no-such-tag")};
    ComplexTemplateEditor &editor = open(kept);
    editor.addPhase();
    press(QStringLiteral("templateSaveButton"));
    // Waits for the toast, not for a close, because a refused save never calls the close callback.
    ASSERT_TRUE(planning::testing::waitFor([this] { return !toastText().isEmpty(); }));
    EXPECT_EQ(toastText(), QStringLiteral("Failed to update template"));
    EXPECT_EQ(closed, 0);
    // The added phase is still there and the button is enabled again, so nothing entered is lost
    // and the save can be tried once more.
    EXPECT_EQ(editor.phases().size(), 1u);
    EXPECT_TRUE(find(QStringLiteral("templateSaveButton"))->isEnabled());
}

} // namespace
} // namespace tavrolo::planning_ui
