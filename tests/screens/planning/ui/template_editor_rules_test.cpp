/*
 * Pins down the rules the template editor works by, calling free functions directly without a
 * widget or a store. The phase list functions change the caller's vector in place, so a test
 * builds a list, edits it and reads back its names or pointers. A draft filled that way then goes
 * through the save and the assistant's JSON, together with the template being edited, if there is
 * one, and a fixed time in place of the clock. The remaining tests cover display texts, export
 * file names, tag lists and the small helpers of the planning week.
 */
#include "screens/planning/ui/template_editor_rules.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tavrolo::planning_ui {
namespace {

using planning::WorkoutStep;
using planning::WorkoutStepPtr;

// Lists the names in list order, so one comparison checks both the numbering and the position of
// the phases.
std::vector<QString> names(const std::vector<WorkoutStepPtr> &phases)
{
    std::vector<QString> shown;
    for (const auto &phase : phases)
        shown.push_back(phase->name);
    return shown;
}

// The number is the list size after the append: three phases less one leaves two, and the next
// append makes three again, hence the second "New phase 3". Names can therefore repeat and cannot
// serve as keys.
TEST(TemplatePhaseList, NewPhasesAreNumberedByTheCountAfterTheAppend)
{
    std::vector<WorkoutStepPtr> phases;
    for (int i = 0; i < 3; ++i)
        phase_list::addPhase(phases);
    EXPECT_EQ(phases[0]->length.value, 300);
    EXPECT_EQ(phases[0]->type, planning::StepType::step);
    EXPECT_FALSE(phases[0]->intensityTarget.has_value());
    phase_list::removePhase(phases, phases[1]);
    phase_list::addPhase(phases);
    EXPECT_EQ(names(phases), (std::vector<QString>{"New phase 1", "New phase 3", "New phase 3"}));
}

// Steps in the list are reached through pointers to const, so an edit puts a new object into the
// slot instead of changing the old one. Name, length and target are carried over to the
// repetition, while the open duration is dropped.
TEST(TemplatePhaseList, ASubPhaseTurnsThePhaseIntoThreeRepetitionsKeepingItsTarget)
{
    auto plain = std::make_shared<WorkoutStep>();
    plain->name = QStringLiteral("Intervals");
    plain->length = {.unit = planning::LengthUnit::second, .value = 600};
    plain->intensityTarget =
        planning::IntensityTarget{.unit = planning::IntensityUnit::heartRateZone,
                                  .value = 3,
                                  .minValue = 150,
                                  .maxValue = 165};
    plain->openDuration = true;
    auto other = std::make_shared<WorkoutStep>();
    // The phase to convert stands second, so a conversion that always hit the first slot, or
    // appended at the end, would show.
    std::vector<WorkoutStepPtr> phases{other, plain};

    phase_list::addSubPhase(phases, plain);
    // The slot must be read again after the call, because `plain` still points to the phase as it
    // was before.
    const WorkoutStepPtr repetition = phases[1];
    ASSERT_NE(repetition, plain);
    EXPECT_EQ(phases[0], other);
    EXPECT_EQ(repetition->type, planning::StepType::repetition);
    EXPECT_EQ(repetition->name, QStringLiteral("Intervals"));
    EXPECT_EQ(repetition->length.value, 600);
    ASSERT_TRUE(repetition->intensityTarget.has_value());
    EXPECT_EQ(repetition->intensityTarget->maxValue, 165);
    EXPECT_FALSE(repetition->openDuration.has_value());
    ASSERT_TRUE(repetition->repeatCondition.has_value());
    EXPECT_EQ(repetition->repeatCondition->type, planning::RepeatConditionType::stepCount);
    EXPECT_EQ(repetition->repeatCondition->value, 3);
    EXPECT_EQ(repetition->repeatCondition->unit, QStringLiteral("repetitions"));
    ASSERT_EQ(repetition->steps->size(), 1u);
    EXPECT_EQ(repetition->steps->front()->name, QStringLiteral("Sub phase 1"));
    EXPECT_EQ(repetition->steps->front()->length.value, 120);

    // A second sub-phase numbers on and keeps the condition as it was set.
    auto changed = std::make_shared<WorkoutStep>(*repetition);
    // The condition is changed on a copy that then takes the slot. Five differs from the default
    // of three, so a reset by the second call would be noticed.
    changed->repeatCondition = planning::RepeatCondition::stepCount(5);
    phases[1] = changed;
    phase_list::addSubPhase(phases, changed);
    EXPECT_EQ(phases[1]->repeatCondition->value, 5);
    EXPECT_EQ(names(*phases[1]->steps), (std::vector<QString>{"Sub phase 1", "Sub phase 2"}));

    // A phase no longer in the list changes nothing.
    const std::vector<WorkoutStepPtr> before = phases;
    // `plain` left the list when the repetition took its place, so none of the three calls finds
    // it. The vectors compare by pointer, so even swapping in an equal copy would fail the check.
    phase_list::addSubPhase(phases, plain);
    phase_list::removePhase(phases, plain);
    phase_list::replacePhase(phases, plain, other);
    EXPECT_EQ(phases, before);
}

// Both phases have the same content, and the one to replace stands second. A search by value would
// hit `first` at index 0 and leave the twin in place.
TEST(TemplatePhaseList, PhasesAreFoundByIdentityNotByContent)
{
    auto first = std::make_shared<WorkoutStep>();
    auto twin = std::make_shared<WorkoutStep>(*first);
    std::vector<WorkoutStepPtr> phases{first, twin};
    auto replacement = std::make_shared<WorkoutStep>();
    phase_list::replacePhase(phases, twin, replacement);
    EXPECT_EQ(phases, (std::vector<WorkoutStepPtr>{first, replacement}));
    phase_list::removePhase(phases, first);
    EXPECT_EQ(phases, (std::vector<WorkoutStepPtr>{replacement}));
}

// A gap is counted in the list as it stands before the move: 0 lies before the first phase, 3
// after the last of three. Taking out the phase at 0 shifts gap 3 to index 2, so it ends up last.
// Gap 1 lies directly behind phase 0 and changes nothing, and a start index of 5 is outside the
// list and is ignored.
TEST(TemplatePhaseList, ReorderTakesTheDropGap)
{
    struct Case
    {
        int from;
        int gap;
        std::vector<QString> order;
    };

    for (const Case &c : {Case{0, 3, {"New phase 2", "New phase 3", "New phase 1"}},
                          Case{2, 0, {"New phase 3", "New phase 1", "New phase 2"}},
                          Case{0, 1, {"New phase 1", "New phase 2", "New phase 3"}},
                          Case{1, 3, {"New phase 1", "New phase 3", "New phase 2"}},
                          Case{5, 0, {"New phase 1", "New phase 2", "New phase 3"}}}) {
        // Reordering works in place, so each case needs a fresh list.
        std::vector<WorkoutStepPtr> phases;
        for (int i = 0; i < 3; ++i)
            phase_list::addPhase(phases);
        phase_list::reorderPhases(phases, c.from, c.gap);
        EXPECT_EQ(names(phases), c.order) << c.from << " to " << c.gap;
    }
}

TEST(TemplateEditorTexts, DurationsTypesAndExportNames)
{
    EXPECT_EQ(formatTemplateDuration(45 * 60), QStringLiteral("45m"));
    // Started minutes are cut off, not rounded: 7559 seconds are 2 h 5 min and 59 s, and the 59 s
    // vanish. The hour part appears only once there is a full hour.
    EXPECT_EQ(formatTemplateDuration(125 * 60 + 59), QStringLiteral("2h 5m"));
    EXPECT_EQ(formatTemplateDuration(0), QStringLiteral("0m"));
    EXPECT_EQ(workoutTypeDisplayName(planning::WorkoutType::xTrain),
              QStringLiteral("Cross training"));
    EXPECT_EQ(workoutTypeDisplayName(planning::WorkoutType::xcSki),
              QStringLiteral("Cross country skiing"));
    EXPECT_EQ(workoutTypeDisplayName(planning::WorkoutType::mtb), QStringLiteral("Mtb"));
    EXPECT_EQ(workoutTypeDisplayName(planning::WorkoutType::mtb, true), QStringLiteral("Mtb"));
    EXPECT_EQ(templateExportFileName(QStringLiteral("  !?.. ")), QStringLiteral(".fit"));
    // The fallback name is for a blank title; a title made up of dropped characters leaves just
    // the extension.
    EXPECT_EQ(templateExportFileName(QStringLiteral("   ")), QStringLiteral("template.fit"));
    // Slashes, dots and the non-ASCII letter are dropped, while digits, spaces, underscores and
    // hyphens stay. The parts around the removed characters close up without a gap.
    EXPECT_EQ(templateExportFileName(QStringLiteral("Tempo/../5 x 1km_Z4-ä")),
              QStringLiteral("Tempo5 x 1km_Z4-.fit"));
}

// Fields the draft does not carry, such as the id, the creation date and the distance, come from
// the edited template. The title is trimmed, and a description of blanks is stored as none.
TEST(TemplateEditorSave, AnEditedTemplateKeepsItsIdentityAndTakesTheEstimate)
{
    planning::TrainingSessionTemplate edited;
    edited.id = QStringLiteral("t-1");
    edited.title = QStringLiteral("Old");
    edited.createdDate = common::DateTime::local(2025, 5, 1);
    edited.garminWorkoutId = QStringLiteral("g-9");
    edited.distancePlanned = 12000;
    // The old load and duration are far from what two 300 s phases give, so a value carried over
    // by mistake stands out.
    edited.tssPlanned = 999;
    edited.totalTimePlanned = 9;
    TemplateDraft draft{.title = QStringLiteral("  Tempo  "), .description = QStringLiteral("  ")};
    phase_list::addPhase(draft.phases);
    phase_list::addPhase(draft.phases);
    const common::DateTime now = common::DateTime::local(2026, 2, 3, 10, 0);

    // The edited template has no structure yet, so the draft's steps count as changed and the load
    // is estimated anew.
    const planning::TrainingSessionTemplate stored = templateToSave(draft, edited, now);
    EXPECT_EQ(stored.id, QStringLiteral("t-1"));
    EXPECT_EQ(stored.title, QStringLiteral("Tempo"));
    EXPECT_FALSE(stored.description.has_value());
    EXPECT_EQ(stored.createdDate, edited.createdDate);
    EXPECT_EQ(stored.modifiedDate, now);
    EXPECT_EQ(stored.garminWorkoutId, QStringLiteral("g-9"));
    EXPECT_EQ(stored.distancePlanned, 12000);
    // Two 300 s phases: ten minutes, the TSS from the steps rather than the old 999.
    EXPECT_DOUBLE_EQ(*stored.totalTimePlanned, 600.0 / 3600.0);
    ASSERT_TRUE(stored.tssPlanned.has_value());
    EXPECT_NE(*stored.tssPlanned, 999);
    EXPECT_DOUBLE_EQ(*stored.tssPlanned, draftLoadEstimate(draft, edited).tss);

    // Its steps unchanged, the template keeps the planned load its card shows, in the editor
    // and in the save alike.
    edited.structure = draft.phases;
    EXPECT_DOUBLE_EQ(draftLoadEstimate(draft, edited).tss, 999);
    EXPECT_EQ(templateToSave(draft, edited, now).tssPlanned, std::optional<double>(999));

    // With nothing to edit, the id is built from the milliseconds of `now`, which is why the time
    // is passed in. A first save leaves the modified date empty.
    const planning::TrainingSessionTemplate created = templateToSave(draft, std::nullopt, now);
    EXPECT_EQ(created.id,
              QStringLiteral("template_") + QString::number(now.millisecondsSinceEpoch()));
    EXPECT_EQ(created.createdDate, now);
    EXPECT_FALSE(created.modifiedDate.has_value());
    EXPECT_FALSE(created.garminWorkoutId.has_value());
}

TEST(TemplateEditorAssistant, TheCurrentTemplateIsTheWorkingCopyWithTheEditedIdentity)
{
    const common::DateTime now = common::DateTime::local(2026, 3, 4, 9, 30);
    TemplateDraft draft;
    draft.tagIds = {QStringLiteral("tag-1")};
    // A new template with an untouched name: a temporary id, an empty title, dates of now.
    const auto fresh =
        nlohmann::ordered_json::parse(currentTemplateJson(draft, std::nullopt, now).toStdString());
    EXPECT_EQ(fresh["id"], "temp_" + std::to_string(now.millisecondsSinceEpoch()));
    EXPECT_EQ(fresh["title"], "");
    EXPECT_EQ(fresh["createdDate"], now.millisecondsSinceEpoch());
    EXPECT_EQ(fresh["tagIds"], nlohmann::ordered_json::array({"tag-1"}));
    // The key must be looked for first: `operator[]` on a const JSON object requires that the key
    // exists.
    EXPECT_TRUE(!fresh.contains("tssPlanned") || fresh["tssPlanned"].is_null());

    planning::TrainingSessionTemplate edited;
    edited.id = QStringLiteral("t-1");
    edited.createdDate = common::DateTime::local(2025, 1, 1);
    edited.tssPlanned = 80;
    draft.title = QStringLiteral(" Tempo ");
    draft.description = QStringLiteral("Steady");
    const auto kept =
        nlohmann::ordered_json::parse(currentTemplateJson(draft, edited, now).toStdString());
    EXPECT_EQ(kept["id"], "t-1");
    // The title goes out as typed, blanks included, whereas saving trims it.
    EXPECT_EQ(kept["title"], " Tempo ");
    EXPECT_EQ(kept["description"], "Steady");
    EXPECT_EQ(kept["createdDate"], edited.createdDate.millisecondsSinceEpoch());
    EXPECT_EQ(kept["modifiedDate"], now.millisecondsSinceEpoch());
    // The stored load of 80 is left out even though the edited template has one.
    EXPECT_TRUE(!kept.contains("tssPlanned") || kept["tssPlanned"].is_null());
}

// Names are trimmed and compared without regard to case, and the first spelling is the one kept.
// The return value tells whether the name was added, so blanks and repeats both give false.
TEST(TemplateEditorTags, PendingNamesAndSavedTagLists)
{
    std::vector<QString> pending;
    EXPECT_TRUE(addPendingTagName(pending, QStringLiteral(" Tempo ")));
    EXPECT_FALSE(addPendingTagName(pending, QStringLiteral("TEMPO")));
    EXPECT_FALSE(addPendingTagName(pending, QStringLiteral("   ")));
    EXPECT_TRUE(addPendingTagName(pending, QStringLiteral("Hills")));
    EXPECT_EQ(pending, (std::vector<QString>{"Tempo", "Hills"}));
    // A waiting name that a stored tag carries shows once, as the stored chip.
    EXPECT_EQ(pendingTagNamesToShow(pending, {QStringLiteral("hills")}),
              std::vector<QString>{QStringLiteral("Tempo")});
    // Merging keeps the order of first appearance over both lists, and drops repeats within a list
    // as well as between them.
    EXPECT_EQ(mergedTagIds({"a", "b", "a"}, {"b", "c", "c"}),
              (std::vector<QString>{"a", "b", "c"}));
}

TEST(PlanningWeekRoutines, TimeSlotsColoursAndMoveReports)
{
    const QDateTime morning(QDate(2026, 3, 4), QTime(7, 5));
    EXPECT_EQ(formatTimeSlot(morning), QStringLiteral("07:05"));
    EXPECT_EQ(formatTimeSlot(QDateTime(QDate(2026, 3, 4), QTime(23, 59))), QStringLiteral("23:59"));
    // The numbers read as alpha, red, green, blue; `fromRgba` takes the alpha from them too.
    EXPECT_EQ(workoutTypeColor(planning::WorkoutType::bike), QColor::fromRgba(0xFF1E88E5));
    EXPECT_EQ(workoutTypeColor(planning::WorkoutType::mtb), QColor::fromRgba(0xFF757575));
    EXPECT_EQ(workoutTypeColor(planning::WorkoutType::swim), QColor::fromRgba(0xFF00ACC1));
    std::vector<planning::TrainingSessionTemplate> templates(1);
    templates[0].id = QStringLiteral("a");
    templates[0].title = QStringLiteral("T");
    EXPECT_EQ(sessionMovedMessage(movedTemplateTitle(templates, QStringLiteral("a")), morning),
              QStringLiteral("Moved \"T\" to 07:05"));
    // An id that is not in the list still yields a title, so the message can be formed.
    EXPECT_EQ(movedTemplateTitle(templates, QStringLiteral("gone")), QStringLiteral("Unknown"));
}

} // namespace
} // namespace tavrolo::planning_ui
