#include "screens/planning/ui/complex_template_editor.h"

#include "features/agent_chat/embedded_agent_chat.h"
#include "features/planning/data/template_tag_functions.h"
#include "features/planning/template_editor_updates.h"
#include "planning_screens_fixture.h"
#include "platform/url_launcher.h"
#include "runtime/clock.h"
#include "screens/common_components/display_blocks/tag_input_field.h"
#include "screens/planning/ui/phase_editor.h"
#include "ui_kit/kit/blocks/display_blocks.h"
#include "ui_kit/kit/choice/dropdown_button_base.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

namespace tavrolo::planning_ui {
namespace {

using namespace std::chrono_literals;
using planning::testing::PlanningScreensFixture;

class ComplexTemplateEditorTest : public PlanningScreensFixture
{
protected:
    // Starts the planning state before the editor, which takes a reference to it. The edited
    // template, close callback and clock are set here and overwrite whatever the caller put in
    // those options, so pass a template through the first argument. Without one the editor creates
    // a new template.
    ComplexTemplateEditor &open(std::optional<planning::TrainingSessionTemplate> edited = {},
                                ComplexTemplateEditor::Options options = {},
                                planning::PlanningSettings settings = {})
    {
        planning::PlanningState &planning = startState(settings);
        options.edited = std::move(edited);
        // Counts instead of closing anything, so a test can tell that the editor asked to close
        // and how often.
        options.onClose = [this] { ++closed; };
        options.clock = clock;
        auto *editor = new ComplexTemplateEditor(planning, std::move(options));
        showWindow(1280, editor);
        return *editor;
    }

    /// The editor with the tag store and the assistant's update channel.
    ComplexTemplateEditor &
    openWithTags(std::optional<planning::TrainingSessionTemplate> edited = {})
    {
        return open(std::move(edited), {.database = m_database, .updates = m_updates});
    }

    // The colour is stored as 0xFF10B981, alpha first, and its chip is later expected to read
    // #10B981. The type code is the name in lower case.
    void addCatalogueTag(const QString &id, const QString &name)
    {
        (void)tavrolo::testing::awaitTask(
            m_database->insert(database::AbstractTag{.id = id,
                                                     .tagTypeCode = name.toLower(),
                                                     .customName = name,
                                                     .integration = QStringLiteral("tavrolo"),
                                                     .color = QStringLiteral("0xFF10B981")}));
    }

    /// Typed into the tags section's field and submitted as the user does.
    void typeTag(const QString &name)
    {
        // The assertion returns from this helper only, so a caller carries on after a missing
        // field.
        auto *input = find<display_blocks::TagInputField>(QStringLiteral("templateTagInput"));
        ASSERT_NE(input, nullptr);
        // The field is expanded before it is filled, as a user would have to open it before
        // typing.
        input->expand();
        input->field()->setText(name);
        QTest::keyClick(input->field(), Qt::Key_Return);
        tavrolo::testing::settleEvents();
    }

    /// "label colour" of each chip shown, in order.
    [[nodiscard]] std::vector<QString> chips() const
    {
        // Stays empty when the tags row doesn't exist, so an empty result means no chips rather
        // than a failed lookup.
        std::vector<QString> shown;
        auto *row = find(QStringLiteral("templateTagsRow"));
        if (!row)
            return shown;
        for (auto *chip : row->findChildren<kit::TagChipSquared *>()) {
            // Chips that are still children of the row but hidden are not counted.
            if (!chip->isVisible())
                continue;
            auto *label = chip->findChild<QLabel *>(QStringLiteral("tag-chip-label"));
            shown.push_back(label->text() + u' ' + chip->look().color.name().toUpper());
        }
        return shown;
    }

    [[nodiscard]] std::vector<QString> linkedTagIds(const QString &templateId)
    {
        std::vector<QString> ids;
        for (const auto &joined : tavrolo::testing::awaitTask(
                 planning::getTemplateTagsWithColors(m_database, templateId)))
            ids.push_back(joined.tag.id);
        // Sorted so that comparisons don't depend on the order the query returns.
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // The same controller is handed to the editor by openWithTags, which is how a template
    // published here reaches it.
    std::shared_ptr<planning::TemplateEditorUpdateController> m_updates =
        std::make_shared<planning::TemplateEditorUpdateController>();

    [[nodiscard]] std::vector<planning::TrainingSessionTemplate> stored()
    {
        return tavrolo::testing::awaitTask(m_templates->getTemplates());
    }

    /// Presses Save and, once the editor has closed, reads the one template stored.
    void saveTheOneTemplate(planning::TrainingSessionTemplate &saved)
    {
        // Hands the result back through a reference because the fatal assertions need a function
        // returning void. Callers wrap it in ASSERT_NO_FATAL_FAILURE, otherwise they would go on
        // with a template that was never filled in.
        press(QStringLiteral("templateSaveButton"));
        // Waits for exactly one close, so this helper works once per test: after a second save the
        // count would be 2.
        ASSERT_TRUE(planning::testing::waitFor([this] { return closed == 1; }));
        const auto templates = stored();
        ASSERT_EQ(templates.size(), 1u);
        saved = templates[0];
    }

    // Needs a visible label whose whole text is equal; part of a longer text doesn't match.
    [[nodiscard]] bool shows(const QString &text) const
    {
        for (const QLabel *label : m_window->findChildren<QLabel *>()) {
            if (label->isVisible() && label->text() == text)
                return true;
        }
        return false;
    }

    // Time stands still until a test advances it, which makes the limits of the delays exact.
    std::shared_ptr<runtime::ManualClock> clock = std::make_shared<runtime::ManualClock>();
    int closed = 0;
};

TEST_F(ComplexTemplateEditorTest, ANewTemplateOpensEmptyAndAnUntouchedNameSavesEmpty)
{
    ComplexTemplateEditor &editor = open();
    EXPECT_TRUE(shows(QStringLiteral("Create template")));
    EXPECT_TRUE(shows(QStringLiteral("No phases yet")));
    // The hint under it gets the height its wrapped text needs, not one cut line.
    for (const QLabel *label : m_window->findChildren<QLabel *>()) {
        if (label->text() == QStringLiteral("Add phases to structure your workout")) {
            // Compares the height the layout gave with the height the wrapped text needs at its
            // actual width.
            EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        }
    }
    EXPECT_EQ(find(QStringLiteral("templatePreviewSection")), nullptr);
    QWidget *save = find(QStringLiteral("templateSaveButton"));
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(save->isEnabled());
    // An empty name doesn't block saving while nobody has touched the field; the name is required
    // only once it has been edited or focused.
    EXPECT_TRUE(editor.canSave());
    EXPECT_EQ(editor.draft().workoutType, planning::WorkoutType::run);

    planning::TrainingSessionTemplate saved;
    ASSERT_NO_FATAL_FAILURE(saveTheOneTemplate(saved));
    EXPECT_EQ(saved.title, QString());
    // The id is made when a new template is saved and carries this prefix, unlike the "temp_" id
    // of an unsaved draft.
    EXPECT_TRUE(saved.id.startsWith(QStringLiteral("template_")));
    EXPECT_EQ(toastText(), QStringLiteral("Template created successfully"));
}

TEST_F(ComplexTemplateEditorTest, AClearedNameIsRequiredOnlyAfterTheDelay)
{
    ComplexTemplateEditor &editor =
        open(planning::testing::workoutTemplate(QStringLiteral("t-1"), QStringLiteral("Tempo")));
    auto *name = find<QLineEdit>(QStringLiteral("templateNameField"));
    ASSERT_NE(name, nullptr);
    // Opening with a title checks nothing.
    EXPECT_EQ(clock->pendingTimers(), 0);
    // Starts the delay. At 299 ms there is still no error and Save is enabled; one more
    // millisecond reaches 300 and both change together.
    name->clear();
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
    // The template was opened without being stored first, so an empty store proves that nothing
    // was written.
    EXPECT_EQ(stored().size(), 0u);

    // Correcting the name goes through the same delay, so the error is lifted after another 300
    // ms.
    name->setText(QStringLiteral("T"));
    clock->advance(300ms);
    EXPECT_FALSE(editor.titleError().has_value());
    EXPECT_TRUE(find(QStringLiteral("templateSaveButton"))->isEnabled());
}

TEST_F(ComplexTemplateEditorTest, FocusingTheEmptyNameOfANewTemplateAsksForIt)
{
    ComplexTemplateEditor &editor = open();
    auto *name = find<QLineEdit>(QStringLiteral("templateNameField"));
    // The window is activated first because a widget in an inactive window gets no focus event,
    // and that event is what starts the check here.
    m_window->activateWindow();
    name->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    clock->advance(300ms);
    EXPECT_EQ(editor.titleError(), QStringLiteral("Required"));
}

TEST_F(ComplexTemplateEditorTest, PhasesAreAddedNestedAndReorderedThroughTheScreen)
{
    ComplexTemplateEditor &editor = open();
    // The empty state has a button of its own for the first phase; the later ones come from the
    // button of the filled list.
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
    // A new phase lasts 5 minutes by default, so three of them add up to 15m.
    EXPECT_TRUE(summary->text().contains(QStringLiteral("Duration: 15m")))
        << summary->text().toStdString();

    // The target index is counted before the phase is taken out, so 3 means behind the last of
    // three phases. Phases 1, 2, 3 become 2, 3, 1.
    editor.reorderPhases(0, 3);
    std::vector<QString> order;
    for (const auto &phase : editor.phases())
        order.push_back(phase->name);
    EXPECT_EQ(order, (std::vector<QString>{"New phase 2", "New phase 3", "New phase 1"}));

    // The phase editor's own button reaches the editor's list; the old editors go.
    const planning::WorkoutStepPtr last = editor.phases()[2];
    // Finds the editor by the identity of its phase object, as the order of the child widgets
    // needn't follow the order of the phases after the move.
    planning::PhaseEditor *lastEditor = nullptr;
    for (auto *candidate : m_window->findChildren<planning::PhaseEditor *>()) {
        if (candidate->controller()->phase() == last)
            lastEditor = candidate;
    }
    ASSERT_NE(lastEditor, nullptr);
    ASSERT_TRUE(lastEditor->controller()->options().onAddSubPhase);
    // Turns the plain phase into a repetition block whose first step is the new sub phase. Don't
    // use lastEditor after this call, since the phase editors may be rebuilt.
    lastEditor->controller()->options().onAddSubPhase();
    tavrolo::testing::settleEvents();
    EXPECT_EQ(editor.phases()[2]->type, planning::StepType::repetition);
    EXPECT_EQ(editor.phases()[2]->steps->front()->name, QStringLiteral("Sub phase 1"));
    // Only a lower bound, because the new sub phase may bring an editor of its own.
    EXPECT_EQ(m_window->findChildren<planning::PhaseEditor *>().size() >= 3, true);
}

TEST_F(ComplexTemplateEditorTest, AnEditHandedOverWhenItsFieldLosesFocusReplacesThePhase)
{
    ComplexTemplateEditor &editor = open();
    editor.addPhase();
    tavrolo::testing::settleEvents();
    // The dropdown's object name carries the current target type, so it is found under this name
    // while the phase has no target. The fourth entry is the percentage of threshold heart rate,
    // as the check on the unit below shows.
    find<kit::DropdownButtonBase>(QStringLiteral("target_type_none"))->pickIndex(3);
    tavrolo::testing::settleEvents();
    auto *minimum = find<QLineEdit>(QStringLiteral("targetMinEditor"));
    ASSERT_NE(minimum, nullptr);
    // Real focus is needed here: the keys go to the field, and leaving it later is what hands over
    // the edit.
    m_window->activateWindow();
    minimum->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    QTest::keyClicks(minimum, QStringLiteral("85"));
    // Lets timers started by the typing run out while the field still has focus, so that the
    // hand-over below comes from the focus change.
    clock->advance(1000ms);
    // Leaving the field hands the edit over from inside the focus change.
    find<QLineEdit>(QStringLiteral("templateNameField"))->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    clock->advance(1000ms);
    // The target is optional, so it is tested before its unit is read. The wait keeps the event
    // loop running until the new phase has arrived.
    ASSERT_TRUE(planning::testing::waitFor([&editor] {
        const auto &target = editor.phases()[0]->intensityTarget;
        return target && target->unit == planning::IntensityUnit::percentOfThresholdHr;
    }));
    tavrolo::testing::settleEvents();
    ASSERT_EQ(m_window->findChildren<planning::PhaseEditor *>().size(), 1);
    // The list now holds a replacement object, and the remaining editor must point at that very
    // object, or its next edit would start from an outdated phase.
    EXPECT_EQ(m_window->findChildren<planning::PhaseEditor *>()[0]->controller()->phase(),
              editor.phases()[0]);
}

// A name typed into a phase is handed over as the focus moves on to the phase's target
// dropdown; the dropdown clicked lives on and opens, the click is not swallowed by a rebuilt
// phase list.
TEST_F(ComplexTemplateEditorTest, TheClickThatLeavesATypedPhaseNameReachesTheNextDropdown)
{
    ComplexTemplateEditor &editor = open();
    editor.addPhase();
    tavrolo::testing::settleEvents();
    auto *name = find<QLineEdit>(QStringLiteral("phaseNameEditor"));
    ASSERT_NE(name, nullptr);
    // A QPointer turns null when its widget is destroyed, so the checks below can tell a kept
    // widget from one rebuilt with the same name.
    const QPointer<planning::PhaseEditor> phaseEditor =
        m_window->findChildren<planning::PhaseEditor *>().front();
    m_window->activateWindow();
    name->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Warm-up"));
    // Looked up before the focus moves, because the test is about this very widget surviving.
    const QPointer<kit::DropdownButtonBase> target =
        find<kit::DropdownButtonBase>(QStringLiteral("target_type_none"));
    ASSERT_NE(target, nullptr);
    // The press takes the focus from the name, the release opens the list.
    target->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    clock->advance(1000ms);
    ASSERT_TRUE(planning::testing::waitFor(
        [&editor] { return editor.phases()[0]->name == QStringLiteral("Warm-up"); }));
    tavrolo::testing::settleEvents();
    EXPECT_FALSE(phaseEditor.isNull()) << "the phase's editor stays";
    ASSERT_FALSE(target.isNull()) << "the dropdown clicked stays";
    // The editor widget is the same as before but its phase has been swapped for the renamed one,
    // so the list was updated in place.
    EXPECT_EQ(phaseEditor->controller()->phase(), editor.phases()[0]);
    auto *summary = find<QLabel>(QStringLiteral("templateLoadSummary"));
    ASSERT_NE(summary, nullptr);
    // Renaming must leave the length alone: the phase still has its default 5 minutes.
    EXPECT_TRUE(summary->text().contains(QStringLiteral("Duration: 5m")))
        << summary->text().toStdString();
}

TEST_F(ComplexTemplateEditorTest, SavingAnExistingTemplateKeepsItsIdentity)
{
    planning::TrainingSessionTemplate kept =
        planning::testing::workoutTemplate(QStringLiteral("t-7"), QStringLiteral("Hills"));
    // Not editable in this test, so it survives only if the editor carries it over from the
    // template it was opened with.
    kept.garminWorkoutId = QStringLiteral("g-7");
    // A marker that doesn't fit the single phase added below; saving works the planned load out
    // again, so it must not survive.
    kept.tssPlanned = 500;
    storeTemplate(kept);
    ComplexTemplateEditor &editor = open(kept);
    EXPECT_TRUE(shows(QStringLiteral("Edit template")));
    editor.addPhase();
    // Setting the text starts the delayed name check, which the clock then completes before the
    // save.
    find<QLineEdit>(QStringLiteral("templateNameField"))->setText(QStringLiteral("Hill repeats"));
    clock->advance(300ms);
    planning::TrainingSessionTemplate saved;
    ASSERT_NO_FATAL_FAILURE(saveTheOneTemplate(saved));
    EXPECT_EQ(saved.id, QStringLiteral("t-7"));
    EXPECT_EQ(saved.title, QStringLiteral("Hill repeats"));
    EXPECT_EQ(saved.garminWorkoutId, QStringLiteral("g-7"));
    EXPECT_EQ(saved.createdDate.millisecondsSinceEpoch(),
              kept.createdDate.millisecondsSinceEpoch());
    EXPECT_TRUE(saved.modifiedDate.has_value());
    ASSERT_TRUE(saved.totalTimePlanned.has_value());
    // The planned time is stored in hours while the phase length is in seconds: one default phase
    // of 300 s gives 300 / 3600, about 0.083.
    EXPECT_DOUBLE_EQ(*saved.totalTimePlanned, 300.0 / 3600.0);
    EXPECT_NE(saved.tssPlanned, 500);
    EXPECT_EQ(toastText(), QStringLiteral("Template updated successfully"));
}

TEST_F(ComplexTemplateEditorTest, TheWorkoutTypeSelectOffersTheTenTypesAndAPickIsSaved)
{
    planning::TrainingSessionTemplate kept =
        planning::testing::workoutTemplate(QStringLiteral("t-8"), QStringLiteral("Gym"));
    storeTemplate(kept);
    ComplexTemplateEditor &editor = open(kept);
    auto *type = find<kit::DropdownButtonBase>(QStringLiteral("templateWorkoutTypeField"));
    ASSERT_NE(type, nullptr);
    // The order matters as well as the labels, because entries are picked by position below.
    EXPECT_EQ(type->itemLabels(),
              QStringList({"Swim",
                           "Bike",
                           "Run",
                           "Cross training",
                           "Mtb",
                           "Strength",
                           "Cross country skiing",
                           "Rowing",
                           "Walk",
                           "Other"}));
    EXPECT_EQ(type->shownText(), QStringLiteral("Run"));

    // Positions count from 0, so 5 is the sixth label, Strength. The draft changes at once,
    // without a delay.
    type->pickIndex(5);
    EXPECT_EQ(type->shownText(), QStringLiteral("Strength"));
    EXPECT_EQ(editor.draft().workoutType, planning::WorkoutType::strength);
    editor.addPhase();
    clock->advance(300ms);
    planning::TrainingSessionTemplate saved;
    ASSERT_NO_FATAL_FAILURE(saveTheOneTemplate(saved));
    EXPECT_EQ(saved.workoutType, planning::WorkoutType::strength);
}

TEST_F(ComplexTemplateEditorTest, ARefusedSaveKeepsTheEditorOpen)
{
    // The template store refuses a tag that is not in the catalogue.
    planning::TrainingSessionTemplate kept =
        planning::testing::workoutTemplate(QStringLiteral("t-8"), QStringLiteral("Tagged"));
    // Stored while it has no tags, so that the store accepts it. The unknown tag is added only to
    // the copy being edited, and the save is therefore what gets refused.
    storeTemplate(kept);
    kept.tagIds = {QStringLiteral("no-such-tag")};
    ComplexTemplateEditor &editor = open(kept);
    editor.addPhase();
    press(QStringLiteral("templateSaveButton"));
    // Waits for the toast, not for a close, because a refused save never closes the editor.
    ASSERT_TRUE(planning::testing::waitFor([this] { return !toastText().isEmpty(); }));
    EXPECT_EQ(toastText(), QStringLiteral("Failed to update template"));
    EXPECT_EQ(closed, 0);
    // The phase added before the attempt is still there and Save is enabled, so the user can try
    // again without losing work.
    EXPECT_EQ(editor.phases().size(), 1u);
    EXPECT_TRUE(find(QStringLiteral("templateSaveButton"))->isEnabled());
}

TEST_F(ComplexTemplateEditorTest, NamesTypedWhileCreatingWaitAsOneGreyChipAndAreLinkedOnSave)
{
    ComplexTemplateEditor &editor = openWithTags();
    find<QLineEdit>(QStringLiteral("templateNameField"))->setText(QStringLiteral("Threshold"));
    clock->advance(300ms);
    // The second name differs from the first only in case and the third is blank, so just the
    // first is kept, in the spelling typed first.
    typeTag(QStringLiteral("Tempo"));
    typeTag(QStringLiteral("tempo"));
    typeTag(QStringLiteral("  "));
    // The template has no stored row to link to yet, so the name is only remembered and its chip
    // wears a neutral grey.
    EXPECT_EQ(editor.pendingTagNames(), std::vector<QString>{QStringLiteral("Tempo")});
    EXPECT_EQ(chips(), std::vector<QString>{QStringLiteral("Tempo #808080")});

    planning::TrainingSessionTemplate saved;
    ASSERT_NO_FATAL_FAILURE(saveTheOneTemplate(saved));
    // Saving creates the catalogue tag and links it. The id in the saved template and the id in
    // the link are compared to show that both point at the same tag.
    ASSERT_EQ(saved.tagIds.size(), 1u);
    const auto linked =
        tavrolo::testing::awaitTask(planning::getTemplateTagsWithColors(m_database, saved.id));
    ASSERT_EQ(linked.size(), 1u);
    EXPECT_EQ(linked[0].tag.id, saved.tagIds[0]);
    EXPECT_EQ(linked[0].tag.customName, QStringLiteral("Tempo"));
}

TEST_F(ComplexTemplateEditorTest, TagsOfAStoredTemplateAreLinkedAndUnlinkedAtOnce)
{
    addCatalogueTag(QStringLiteral("intervals"), QStringLiteral("Intervals"));
    planning::TrainingSessionTemplate kept =
        planning::testing::workoutTemplate(QStringLiteral("t-3"), QStringLiteral("Track"));
    kept.tagIds = {QStringLiteral("intervals")};
    storeTemplate(kept);
    ComplexTemplateEditor &editor = openWithTags(kept);
    // The chips come from the database after the editor has opened, hence the wait.
    ASSERT_TRUE(planning::testing::waitFor([this] { return chips().size() == 1; }));
    EXPECT_EQ(chips()[0], QStringLiteral("Intervals #10B981"));

    // A name the template carries already, in any case, adds nothing.
    typeTag(QStringLiteral("INTERVALS"));
    // Calls the editor directly as well, so the duplicate check is shown to hold for callers that
    // don't go through the field.
    tavrolo::testing::awaitTask(editor.addTagInline(QStringLiteral("intervals")));
    EXPECT_EQ(linkedTagIds(QStringLiteral("t-3")),
              std::vector<QString>{QStringLiteral("intervals")});

    typeTag(QStringLiteral("Hills"));
    ASSERT_TRUE(planning::testing::waitFor([this] { return chips().size() == 2; }));
    // Linked before any save; the new tag wears a palette colour, not the waiting grey.
    const std::vector<QString> links = linkedTagIds(QStringLiteral("t-3"));
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(editor.draft().tagIds.size(), 2u);
    EXPECT_TRUE(chips()[1].startsWith(QStringLiteral("Hills #"))) << chips()[1].toStdString();
    EXPECT_NE(chips()[1], QStringLiteral("Hills #808080"));
    EXPECT_TRUE(editor.pendingTagNames().empty());

    // The stored chip's remove unlinks it at once.
    auto *row = find(QStringLiteral("templateTagsRow"));
    // Intervals was linked first and has the first chip, so this removes it and leaves Hills.
    auto *remove = row->findChildren<kit::TagChipSquared *>()[0]->findChild<QToolButton *>(
        QStringLiteral("tag-chip-remove"));
    ASSERT_NE(remove, nullptr);
    remove->click();
    ASSERT_TRUE(planning::testing::waitFor([this] { return chips().size() == 1; }));
    EXPECT_EQ(linkedTagIds(QStringLiteral("t-3")).size(), 1u);
    EXPECT_TRUE(chips()[0].startsWith(QStringLiteral("Hills"))) << chips()[0].toStdString();
    EXPECT_EQ(editor.draft().tagIds.size(), 1u);
    // Confirms that the draft lost the right tag; otherwise the next save would bring the removed
    // link back.
    EXPECT_NE(editor.draft().tagIds[0], QStringLiteral("intervals"));
}

TEST_F(ComplexTemplateEditorTest, AFailedTagWriteIsReportedAndChangesNothing)
{
    planning::TrainingSessionTemplate kept =
        planning::testing::workoutTemplate(QStringLiteral("t-4"), QStringLiteral("Fartlek"));
    storeTemplate(kept);
    ComplexTemplateEditor &editor = openWithTags(kept);
    (void)tavrolo::testing::awaitTask(m_database->customStatement(
        QStringLiteral("CREATE TRIGGER refuse_link BEFORE INSERT ON template_tags "
                       "BEGIN SELECT RAISE(ABORT, 'disk full'); END")));
    // The trigger makes every insert into the link table fail, and it was installed after the
    // template was stored so that only this tag is affected.
    typeTag(QStringLiteral("Hills"));
    ASSERT_TRUE(planning::testing::waitFor([this] { return !toastText().isEmpty(); }));
    EXPECT_EQ(toastText(), QStringLiteral("Could not update the tags"));
    EXPECT_TRUE(m_logs.errors().contains(QStringLiteral("disk full")))
        << m_logs.errors().toStdString();
    // The draft, the chips and the links must agree after the failure, so none of them may keep
    // the refused tag.
    EXPECT_TRUE(editor.draft().tagIds.empty());
    EXPECT_TRUE(chips().empty());
    EXPECT_TRUE(linkedTagIds(QStringLiteral("t-4")).empty());
}

/// Records the chats the editor makes; each chat's view is a plain label.
struct RecordedChats
{
    // The options of each chat in the order they were asked for, kept after the chat itself is
    // gone.
    std::vector<agent_chat::EmbeddedAgentChatOptions> made;
    // Raised and lowered by the chats themselves, so 0 means that each one made has been
    // destroyed.
    int alive = 0;
};

class RecordingChat final : public agent_chat::EmbeddedAgentChat
{
public:
    // The label is created under the given parent and belongs to it through Qt's parent-child
    // ownership, so the destructor only lowers the count and doesn't delete the view.
    RecordingChat(std::shared_ptr<RecordedChats> record, QWidget *parent)
        : m_record(std::move(record))
        , m_view(new QLabel(QStringLiteral("chat"), parent))
    {
        m_view->setObjectName(QStringLiteral("recordedChat"));
        ++m_record->alive;
    }

    ~RecordingChat() override { --m_record->alive; }

    QWidget *widget() override { return m_view; }

    // The attachments, tool overrides and new conversations aren't examined by these tests, so the
    // three calls do nothing.
    void setAttachments(std::vector<agent_chat::WidgetAttachment>) override {}

    void setToolOverrides(agent_chat::ToolOverrides) override {}

    void startNewConversation() override {}

private:
    std::shared_ptr<RecordedChats> m_record;
    QLabel *m_view;
};

TEST_F(ComplexTemplateEditorTest, TheAssistantPanelIsLeftOutWithoutAChat)
{
    // A database alone isn't enough: without a chat factory neither the button nor the panel is
    // built.
    open({}, {.database = m_database});
    EXPECT_EQ(find(QStringLiteral("templateAssistantToggle")), nullptr);
    EXPECT_EQ(find(QStringLiteral("templateAssistantPanel")), nullptr);
}

TEST_F(ComplexTemplateEditorTest, TheAssistantIsToldTheWorkingCopyWithEachMessage)
{
    // Shared by the factory and the chats it makes, so the count can still be read after a chat
    // has been destroyed.
    const auto record = std::make_shared<RecordedChats>();
    auto chats =
        std::make_shared<agent_chat::EmbeddedAgentChatFactory>(agent_chat::EmbeddedAgentChatFactory{
            [record](agent_chat::EmbeddedAgentChatOptions options, QWidget *parent) {
                // Copied into the record before the chat is made, which lets the test call the
                // editor's callbacks later as a chat would.
                record->made.push_back(options);
                return std::make_unique<RecordingChat>(record, parent);
            }});
    ComplexTemplateEditor &editor = open({}, {.database = m_database, .chats = chats});
    editor.addPhase();
    editor.addPhase();
    tavrolo::testing::settleEvents();
    press(QStringLiteral("templateAssistantToggle"));
    ASSERT_EQ(record->made.size(), 1u);
    EXPECT_TRUE(editor.isAssistantExpanded());
    EXPECT_NE(find(QStringLiteral("recordedChat")), nullptr);
    EXPECT_NE(find(QStringLiteral("templateAssistantCollapse")), nullptr);
    EXPECT_EQ(find(QStringLiteral("templateAssistantToggle")), nullptr);
    // The structure moves below the properties while the chat takes the right pane.
    EXPECT_TRUE(find(QStringLiteral("templateEditorLeftColumn"))
                    ->isAncestorOf(find(QStringLiteral("templateStructurePanel"))));

    // Refers into the vector, and a second chat may make the vector reallocate. The checks after
    // reopening therefore index the record again instead of using this reference.
    const agent_chat::EmbeddedAgentChatOptions &options = record->made[0];
    EXPECT_EQ(options.sessionKey, QStringLiteral("agent_chat_template_editor"));
    EXPECT_TRUE(options.keepSession);
    EXPECT_FALSE(options.startNewConversation);
    EXPECT_FALSE(options.showAppBar);
    EXPECT_FALSE(options.widgetActions.defaultActions);
    EXPECT_TRUE(options.widgetActions.customActions.empty());
    EXPECT_EQ(options.widgetMode, QStringLiteral("embed"));
    EXPECT_EQ(options.conversationContext.dump(), R"({"modules":["training","scheduling"]})");
    EXPECT_EQ(options.placeholder,
              QStringLiteral("e.g., \"Add 10min warm-up\" or \"Make it a 5K run\""));
    ASSERT_TRUE(options.emptyConversation);
    // Serves as the parent for the view shown in an empty conversation. The view is built by the
    // callback, so it is searched for its text here and not in the editor's window.
    QWidget empty;
    QWidget *shown = options.emptyConversation(&empty);
    bool describes = false;
    for (const QLabel *label : shown->findChildren<QLabel *>())
        describes =
            describes || label->text() == QStringLiteral("Describe your training session plan");
    EXPECT_TRUE(describes);

    // The name as typed, computed when the message goes.
    find<QLineEdit>(QStringLiteral("templateNameField"))->setText(QStringLiteral("Tempo "));
    ASSERT_TRUE(options.messageDecorator);
    const QStringList lines =
        options.messageDecorator(QStringLiteral("Make it a 5K run")).split(u'\n');
    // The message is checked by position, so the template's JSON has to stay on a single line: its
    // opening tag is at 17, the JSON at 18, the user's text at 22 and the closing tag at 24.
    // Adding or removing a line of instructions means changing these indexes too.
    ASSERT_EQ(lines.size(), 25);
    EXPECT_EQ(lines[0], QStringLiteral("<extra_instructions>"));
    EXPECT_EQ(lines[17], QStringLiteral("<current_template>"));
    const auto current = nlohmann::ordered_json::parse(lines[18].toStdString());
    // The template hasn't been saved, so the assistant is given a temporary id.
    EXPECT_TRUE(QString::fromStdString(current["id"].get<std::string>()).startsWith(u"temp_"));
    // The trailing space is still there and the clock wasn't advanced, so the decorator reads the
    // field as it stands when the message is sent.
    EXPECT_EQ(current["title"], "Tempo ");
    ASSERT_EQ(current["structure"].size(), 2u);
    EXPECT_EQ(current["structure"][0]["name"], "New phase 1");
    EXPECT_EQ(current["structure"][1]["name"], "New phase 2");
    EXPECT_EQ(lines[22], QStringLiteral("Make it a 5K run"));
    EXPECT_EQ(lines[24], QStringLiteral("</extra_instructions>"));

    // Collapsing drops the panel; reopening asks for the same kept session.
    press(QStringLiteral("templateAssistantCollapse"));
    // Collapsing destroys the chat object itself, not just its view. The conversation can go on
    // because the next chat is asked for under the same session key.
    EXPECT_EQ(record->alive, 0);
    EXPECT_FALSE(editor.isAssistantExpanded());
    EXPECT_FALSE(find(QStringLiteral("templateEditorLeftColumn"))
                     ->isAncestorOf(find(QStringLiteral("templateStructurePanel"))));
    press(QStringLiteral("templateAssistantToggle"));
    ASSERT_EQ(record->made.size(), 2u);
    EXPECT_EQ(record->made[1].sessionKey, record->made[0].sessionKey);
}

TEST_F(ComplexTemplateEditorTest, APublishedTemplateReplacesTheWorkingCopyButNotItsIdentity)
{
    // Linked to nothing: the tag shows no chip but goes with the save.
    addCatalogueTag(QStringLiteral("unlinked"), QStringLiteral("Race pace"));
    planning::TrainingSessionTemplate kept =
        planning::testing::workoutTemplate(QStringLiteral("t-9"), QStringLiteral("Easy"));
    // Missing from the published update, so finding it in the saved template shows that the editor
    // kept its own value.
    kept.garminWorkoutId = QStringLiteral("g-9");
    storeTemplate(kept);
    ComplexTemplateEditor &editor = openWithTags(kept);
    editor.addPhase();
    editor.addPhase();
    tavrolo::testing::settleEvents();

    // Its id differs from the edited template's on purpose: the content is taken over, the id must
    // not be.
    planning::TrainingSessionTemplate update = planning::testing::workoutTemplate(
        QStringLiteral("assistant-id"), QStringLiteral("5K run"), planning::WorkoutType::bike);
    update.description = QStringLiteral("Steady");
    update.tagIds = {QStringLiteral("unlinked")};
    // Three blocks against the two phases already added, so a merge or an append would give a
    // different count from the 3 expected.
    for (int i = 1; i <= 3; ++i) {
        auto step = std::make_shared<planning::WorkoutStep>();
        step->name = QStringLiteral("Block %1").arg(i);
        step->length = planning::Length{planning::LengthUnit::second, 600};
        update.structure.push_back(step);
    }
    // Goes through the controller the editor was opened with; nothing is written to the store
    // until Save is pressed.
    m_updates->publish(update);
    tavrolo::testing::settleEvents();
    ASSERT_EQ(editor.phases().size(), 3u);
    EXPECT_EQ(editor.phases()[2]->name, QStringLiteral("Block 3"));
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("templateNameField"))->text(),
              QStringLiteral("5K run"));
    EXPECT_EQ(find<QPlainTextEdit>(QStringLiteral("templateDescriptionField"))->toPlainText(),
              QStringLiteral("Steady"));
    EXPECT_EQ(editor.draft().workoutType, planning::WorkoutType::bike);
    EXPECT_EQ(
        find<kit::DropdownButtonBase>(QStringLiteral("templateWorkoutTypeField"))->shownText(),
        QStringLiteral("Bike"));
    EXPECT_EQ(m_window->findChildren<planning::PhaseEditor *>().size(), 3);
    // Chips are drawn from the links in the database and not from the draft's tag ids, so the
    // published tag has none before the save.
    EXPECT_TRUE(chips().empty());

    // The new title was put into the name field, so the delayed name check is allowed to finish
    // before saving.
    clock->advance(300ms);
    planning::TrainingSessionTemplate saved;
    ASSERT_NO_FATAL_FAILURE(saveTheOneTemplate(saved));
    EXPECT_EQ(saved.id, QStringLiteral("t-9"));
    EXPECT_EQ(saved.title, QStringLiteral("5K run"));
    EXPECT_EQ(saved.garminWorkoutId, QStringLiteral("g-9"));
    EXPECT_EQ(saved.structure.size(), 3u);
    // The id from the update replaced the draft's list and was written with it, although no chip
    // ever showed it.
    EXPECT_EQ(saved.tagIds, std::vector<QString>{QStringLiteral("unlinked")});
}

/// Records the folders it is asked to open.
class RecordingLauncher final : public platform::UrlLauncher
{
public:
    [[nodiscard]] bool canLaunch(const QUrl &) const override { return true; }

    // Records the address even when it is going to report failure, so a test can check the target
    // in both cases.
    bool launch(const QUrl &url) override
    {
        opened.push_back(url);
        return opens;
    }

    // The answer launch gives; set to false to act out a system that can't open the folder.
    bool opens = true;
    std::vector<QUrl> opened;
};

TEST_F(ComplexTemplateEditorTest, TheExportCardOpensTheExportFolderInTheFileManager)
{
    const auto launcher = std::make_shared<RecordingLauncher>();
    // The registry is one instance for the whole process, so the launcher is taken out again at
    // the end of the test; otherwise later tests would find it.
    runtime::ServiceRegistry::instance().put<platform::UrlLauncher>(launcher);
    planning::PlanningSettings exporting;
    exporting.garminExportEnabled = true;
    open({}, {}, exporting);
    // The exclamation mark is dropped when the file name is made, so "Tempo!" is exported as
    // Tempo.fit.
    find<QLineEdit>(QStringLiteral("templateNameField"))->setText(QStringLiteral("Tempo!"));
    const QString folder = m_appFolder.path() + QStringLiteral("/GarminPlannedWorkoutFitFiles");
    auto *path = find(QStringLiteral("templateExportPath"));
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->toolTip(), folder + QStringLiteral("/Tempo.fit"));

    struct Case
    {
        bool opens;
        QString toast;
    };

    // The successful case expects no toast at all, so it runs first; after the failing one a
    // message would already be showing.
    for (const Case &c : {Case{true, QString()}, Case{false, "Could not open file location"}}) {
        launcher->opens = c.opens;
        // Each case must see only its own request, so that exactly one address is expected every
        // time.
        launcher->opened.clear();
        press(QStringLiteral("templateExportCard"));
        ASSERT_EQ(launcher->opened.size(), 1u);
        EXPECT_EQ(launcher->opened[0], QUrl::fromLocalFile(folder));
        EXPECT_EQ(toastText(), c.toast);
    }
    runtime::ServiceRegistry::instance().remove<platform::UrlLauncher>();
}

TEST_F(ComplexTemplateEditorTest, TheExportSectionShowsOnlyWhileTheExportIsOn)
{
    // Default settings leave the export off, so its section is never built, while the tags section
    // appears regardless.
    open();
    EXPECT_EQ(find(QStringLiteral("templateExportSection")), nullptr);
    EXPECT_NE(find(QStringLiteral("templateTagsSection")), nullptr);
}

} // namespace
} // namespace tavrolo::planning_ui
