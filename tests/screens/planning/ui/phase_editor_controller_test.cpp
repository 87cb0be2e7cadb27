/*
 * Drives a PhaseEditorController through typing, picking and choosing, and checks which steps it
 * reports, how often and when. The fixture runs each controller on a manual clock and records
 * every reported step with its time. Typed and picked input passes two waits: 300 ms of debounce,
 * then 500 ms in which the rebuilt step is held. A changed duration kind, a zone, a phase type or
 * a sub-phase removal goes out at once instead. Several tests open a second controller on a
 * reported step to check that it reads back what was written.
 */
#include "screens/planning/ui/phase_editor_controller.h"

#include "phase_steps.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tavrolo::planning {
namespace {

using runtime::Milliseconds;
using settings::AthleteSettings;

using testing::repetition;
using testing::step;
using testing::timed;

class PhaseEditorControllerTest : public ::testing::Test
{
protected:
    // Destroys the previous controller, so references from earlier open() calls dangle and a test
    // that reopens must go on with the new one. Clock, settings and recorded updates carry over.
    PhaseEditorController &open(WorkoutStepPtr phase)
    {
        m_controller = std::make_unique<PhaseEditorController>(
            PhaseEditorOptions{.phase = std::move(phase),
                               .onUpdate =
                                   [this](WorkoutStepPtr updated) {
                                       m_updates.push_back(std::move(updated));
                                       m_updateTimes.push_back(m_clock->monotonic() - m_start);
                                   }},
            [this] { return m_athlete; },
            m_clock);
        // Taken again at each opening, before any input, so recorded times count from the latest
        // open().
        m_start = m_clock->monotonic();
        return *m_controller;
    }

    // One call can cross several deadlines, each timer running at its own due time. In the 699 ms
    // advance below, the name timer ends at 400 and the next wait counts from there, not from 899.
    void advance(int milliseconds) { m_clock->advance(Milliseconds(milliseconds)); }

    // Needs at least one update, since back() on an empty vector is undefined; check the count
    // before reading.
    [[nodiscard]] const WorkoutStep &last() const { return *m_updates.back(); }

    std::shared_ptr<runtime::ManualClock> m_clock = std::make_shared<runtime::ManualClock>();
    AthleteSettings m_athlete;
    std::unique_ptr<PhaseEditorController> m_controller;
    std::vector<WorkoutStepPtr> m_updates;
    // Entry i belongs to m_updates[i] only while a test does not clear m_updates alone, as the
    // tests that loop over cases do.
    std::vector<Milliseconds> m_updateTimes;
    Milliseconds m_start{0};
};

TEST_F(PhaseEditorControllerTest, ANameTypedThenLeftAfterItsDebounceIsHandedOverOnceOnLeaving)
{
    auto &editor = open(timed(300));
    editor.setEditing(true);
    editor.typeName(QStringLiteral("Tempo"));
    // The name timer ended at 300, so a step is held and would go out at 800. Leaving the field
    // cuts that wait short at 400.
    advance(400);
    EXPECT_TRUE(m_updates.empty());
    EXPECT_TRUE(editor.hasPendingStep());

    editor.setEditing(false);
    ASSERT_EQ(m_updates.size(), 1U);
    EXPECT_EQ(m_updateTimes[0], Milliseconds(400));
    EXPECT_EQ(last().name, "Tempo");
    advance(2000);
    EXPECT_EQ(m_updates.size(), 1U);
}

TEST_F(PhaseEditorControllerTest, ANameLeftWithinItsDebounceIsHandedOverHalfASecondAfterIt)
{
    auto &editor = open(timed(300));
    editor.setEditing(true);
    editor.typeName(QStringLiteral("Tem"));
    advance(100);
    editor.typeName(QStringLiteral("Tempo")); // restarts the name timer: ends at 400
    advance(100);
    // At 200 the name timer still runs, so leaving has no held step to send. The timer ends at 400
    // and the hand-over wait at 400 + 500 = 900.
    editor.setEditing(false);
    EXPECT_TRUE(m_updates.empty());
    advance(699);
    EXPECT_TRUE(m_updates.empty());
    advance(1);
    ASSERT_EQ(m_updates.size(), 1U);
    EXPECT_EQ(m_updateTimes[0], Milliseconds(900));
    EXPECT_EQ(last().name, "Tempo");
}

TEST_F(PhaseEditorControllerTest, APickedTimeIsHandedOverAfterThePickerAndTheHandOverDelays)
{
    auto &editor = open(timed(300));
    editor.pickDurationTime(QTime(0, 9, 0));
    advance(100);
    editor.pickDurationTime(QTime(0, 10, 0)); // the picker's debounce starts again
    advance(799);
    EXPECT_TRUE(m_updates.empty());
    advance(1);
    ASSERT_EQ(m_updates.size(), 1U);
    EXPECT_EQ(m_updateTimes[0], Milliseconds(900));
    EXPECT_EQ(last().length.unit, LengthUnit::second);
    EXPECT_EQ(last().length.value, 600);
    EXPECT_EQ(editor.state().durationText, "600");
}

TEST_F(PhaseEditorControllerTest, SwitchingTheDurationKindHandsOverAtOnce)
{
    // Values are not converted between kinds. 5 km becomes 300 s, the five minutes a distance
    // phase shows on its time picker, and 300 s becomes 300 m, or 300 yd for an athlete in miles.
    const struct
    {
        const char *what;
        Length before;
        settings::SpeedUnit speedUnit;
        DurationType to;
        Length after;
    } cases[] = {
        {"5 km to time",
         {LengthUnit::kilometer, 5},
         settings::SpeedUnit::meters,
         DurationType::time,
         {LengthUnit::second, 300}},
        {"300 s to distance in metres",
         {LengthUnit::second, 300},
         settings::SpeedUnit::meters,
         DurationType::distance,
         {LengthUnit::meter, 300}},
        {"300 s to distance in miles",
         {LengthUnit::second, 300},
         settings::SpeedUnit::miles,
         DurationType::distance,
         {LengthUnit::yard, 300}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        m_updates.clear();
        m_athlete.speedUnit = c.speedUnit;
        auto &editor = open(step({.length = c.before}));
        editor.chooseDurationType(c.to);
        ASSERT_EQ(m_updates.size(), 1U);
        EXPECT_EQ(last().length.unit, c.after.unit);
        EXPECT_EQ(last().length.value, c.after.value);
        editor.chooseDurationType(c.to);
        EXPECT_EQ(m_updates.size(), 1U);
    }
}

TEST_F(PhaseEditorControllerTest, AnUnreportedPickIsDroppedWhenItsInputLeavesWithTheKind)
{
    auto &editor = open(timed(300));
    editor.pickDurationTime(QTime(0, 20, 0));
    // The 20-minute pick is still inside its 300 ms when the time input goes. The step sent at
    // once therefore carries 300, not 1200, and no late report may follow.
    editor.chooseDurationType(DurationType::distance);
    advance(2000);
    ASSERT_EQ(m_updates.size(), 1U);
    EXPECT_EQ(last().length.value, 300);
}

TEST_F(PhaseEditorControllerTest, TypedBoundsBecomeTheTargetOfTheChosenKind)
{
    // The threshold turns the percentages typed further down into bpm bounds: 170 * 0.80 = 136 and
    // 170 * 0.90 = 153.
    m_athlete.lthr = 170;
    auto &editor = open(timed(600));
    editor.chooseTargetType(IntensityUnit::heartRate);
    EXPECT_TRUE(m_updates.empty()); // nothing until a value is entered
    editor.typeTargetMin(QStringLiteral("140"));
    advance(800);
    ASSERT_EQ(m_updates.size(), 1U);
    ASSERT_TRUE(last().intensityTarget);
    // With a minimum alone, value equals it and the maximum stays unset. With both, value is their
    // midpoint: (140 + 150) / 2 = 145.
    EXPECT_EQ(last().intensityTarget->value, 140);
    EXPECT_EQ(last().intensityTarget->maxValue, std::nullopt);
    editor.typeTargetMax(QStringLiteral("150"));
    advance(800);
    ASSERT_EQ(m_updates.size(), 2U);
    EXPECT_EQ(last().intensityTarget->value, 145);

    editor.chooseTargetType(IntensityUnit::percentOfThresholdHr);
    EXPECT_TRUE(editor.state().targetMinText.isEmpty());
    EXPECT_TRUE(editor.state().targetMaxText.isEmpty());
    editor.typeTargetMin(QStringLiteral("80"));
    editor.typeTargetMax(QStringLiteral("90"));
    advance(800);
    ASSERT_EQ(m_updates.size(), 3U);
    const IntensityTarget percent = *last().intensityTarget;
    EXPECT_EQ(percent.unit, IntensityUnit::percentOfThresholdHr);
    // The fields mix units here: value is the midpoint in percent, while minValue and maxValue are
    // in bpm.
    EXPECT_EQ(percent.value, 85);
    EXPECT_EQ(percent.minValue, 136);
    EXPECT_EQ(percent.maxValue, 153);

    // Removing the target needs no value, so this choice goes out at once, unlike the two kinds
    // chosen above.
    editor.chooseTargetType(IntensityUnit::none);
    ASSERT_EQ(m_updates.size(), 4U);
    EXPECT_FALSE(last().intensityTarget);
}

TEST_F(PhaseEditorControllerTest, PickedPacesWriteBothBoundsAndReopenOnTheirPickers)
{
    for (const auto unit : {settings::SpeedUnit::meters, settings::SpeedUnit::miles}) {
        SCOPED_TRACE(static_cast<int>(unit));
        m_updates.clear();
        m_athlete.speedUnit = unit;
        auto &editor = open(timed(600));
        editor.chooseTargetType(IntensityUnit::pace);
        editor.pickPaceMax(QTime(0, 5, 30));
        editor.pickPaceMin(QTime(0, 5, 0));
        advance(800);
        EXPECT_EQ(editor.state().targetMinText, "300");
        EXPECT_EQ(editor.state().targetMaxText, "330");
        ASSERT_EQ(m_updates.size(), 1U);
        const IntensityTarget pace = *last().intensityTarget;
        // The fields hold seconds per the athlete's unit, the target seconds per kilometre. The
        // midpoint 315 is stored as it is for metres and as 315 / 1.609344, about 195.7, for
        // miles.
        const double perKilometre = unit == settings::SpeedUnit::miles ? 1.609344 : 1.0;
        EXPECT_NEAR(pace.value, 315 / perKilometre, 1e-9);

        // Reopening converts the other way, and both pickers must land on the exact second again.
        const auto &reopened = open(m_updates.back());
        EXPECT_EQ(reopened.state().targetType, IntensityUnit::pace);
        EXPECT_EQ(reopened.state().paceMinTime, QTime(0, 5, 0));
        EXPECT_EQ(reopened.state().paceMaxTime, QTime(0, 5, 30));
    }
}

TEST_F(PhaseEditorControllerTest, OnlyTheMaximumPickedHandsOverTheUntouchedMinimumToo)
{
    auto &editor = open(timed(600));
    editor.chooseTargetType(IntensityUnit::pace);
    editor.pickPaceMax(QTime(0, 6, 0));
    advance(800);
    ASSERT_EQ(m_updates.size(), 1U);
    // The untouched minimum is written as 0 rather than left unset, which pulls the midpoint down
    // to (0 + 360) / 2 = 180.
    EXPECT_EQ(last().intensityTarget->minValue, 0);
    EXPECT_EQ(last().intensityTarget->maxValue, 360);
    EXPECT_EQ(last().intensityTarget->value, 180);
}

TEST_F(PhaseEditorControllerTest, ChosenZonesHandOverAtOnceWithTheZonesBounds)
{
    auto &editor = open(timed(600));
    editor.chooseTargetType(IntensityUnit::paceZone);
    editor.choosePaceZone(0);
    ASSERT_EQ(m_updates.size(), 1U);
    // A zone target's value is the zone's position in the athlete's list, not a pace. Position 0
    // is a real choice and must survive reopening.
    EXPECT_EQ(last().intensityTarget->value, 0);
    EXPECT_EQ(last().intensityTarget->minValue, 6.07);
    EXPECT_EQ(last().intensityTarget->maxValue, 7.47);

    const auto &reopened = open(m_updates.back());
    EXPECT_EQ(reopened.state().paceZone, 0);
    EXPECT_EQ(reopened.state().targetType, IntensityUnit::paceZone);
}

TEST_F(PhaseEditorControllerTest, AKeptPercentOrRpeTargetSurvivesEditsOfTheOtherFields)
{
    const IntensityTarget kept[] = {{IntensityUnit::percentOfThresholdHr, 85, 136, 153},
                                    {IntensityUnit::rpe, 7, std::nullopt, std::nullopt}};
    for (const auto &target : kept) {
        SCOPED_TRACE(static_cast<int>(target.unit));
        m_updates.clear();
        auto &editor = open(step({.name = QStringLiteral("Tempo"),
                                  .length = {LengthUnit::second, 600},
                                  .intensityTarget = target}));
        editor.typeName(QStringLiteral("Tempo run"));
        advance(800);
        ASSERT_EQ(m_updates.size(), 1U);
        EXPECT_EQ(last().name, "Tempo run");
        ASSERT_TRUE(last().intensityTarget);
        EXPECT_EQ(last().intensityTarget->unit, target.unit);
        EXPECT_EQ(last().intensityTarget->value, target.value);
        EXPECT_EQ(last().intensityTarget->minValue, target.minValue);

        editor.chooseTargetType(IntensityUnit::none);
        ASSERT_EQ(m_updates.size(), 2U);
        EXPECT_FALSE(last().intensityTarget);
    }
}

TEST_F(PhaseEditorControllerTest, RepeatConditionsFollowTheKindAndTheTypedValue)
{
    auto &editor = open(repetition({timed(60), timed(30)}, std::nullopt));
    EXPECT_EQ(editor.state().repeatValueText, "3");
    // The time condition is entered in minutes and stored in seconds. The field's default of 3
    // gives 180, and the 5 typed next gives 300.
    editor.chooseRepeatConditionType(RepeatConditionType::time);
    ASSERT_EQ(m_updates.size(), 1U);
    EXPECT_EQ(last().repeatCondition->type, RepeatConditionType::time);
    EXPECT_EQ(last().repeatCondition->value, 180);

    editor.typeRepeatValue(QStringLiteral("5"));
    advance(800);
    ASSERT_EQ(m_updates.size(), 2U);
    EXPECT_EQ(last().repeatCondition->value, 300);
    EXPECT_EQ(open(m_updates.back()).state().repeatValueText, "5.0");

    auto &hr = open(repetition({timed(60)}, RepeatCondition::heartRateBelow(120)));
    // An emptied field falls back to 3, neither to 0 nor to the 120 it opened with, while kind and
    // unit stay.
    hr.typeRepeatValue(QString());
    advance(800);
    EXPECT_EQ(last().repeatCondition->type, RepeatConditionType::heartRateBelow);
    EXPECT_EQ(last().repeatCondition->value, 3);
    EXPECT_EQ(last().repeatCondition->unit, "bpm");

    // A plain step gets no condition, whatever the field holds.
    open(timed(300)).chooseRepeatConditionType(RepeatConditionType::distance);
    // This also proves that a report came: the update before it carried a heart-rate condition and
    // would fail here.
    EXPECT_FALSE(last().repeatCondition);
}

TEST_F(PhaseEditorControllerTest, RemovingSubPhasesKeepsTheRepetitionUntilTheLastIsGone)
{
    auto &editor = open(repetition({timed(60), timed(30)}));
    editor.deleteSubPhase(0);
    ASSERT_EQ(m_updates.size(), 1U);
    EXPECT_EQ(last().type, StepType::repetition);
    ASSERT_TRUE(last().steps);
    EXPECT_EQ(last().steps->size(), 1U);
    EXPECT_EQ(last().repeatCondition->value, 4);

    auto &single = open(m_updates.back());
    EXPECT_TRUE(single.hasSubSteps());
    // With nothing left to repeat, the step turns plain again: its steps and condition become
    // unset instead of staying behind empty.
    single.deleteSubPhase(0);
    ASSERT_EQ(m_updates.size(), 2U);
    EXPECT_EQ(last().type, StepType::step);
    EXPECT_FALSE(last().steps);
    EXPECT_FALSE(last().repeatCondition);
    EXPECT_FALSE(open(m_updates.back()).hasSubSteps());
}

TEST_F(PhaseEditorControllerTest, EditsBuildOnASubPhaseChangeStillHeld)
{
    const auto first = timed(60, QStringLiteral("Fast"));
    const auto second = timed(30, QStringLiteral("Easy"));
    auto &editor = open(repetition({first, second}));
    editor.updateSubPhase(0, timed(90, QStringLiteral("Faster")));
    editor.updateSubPhase(1, timed(45, QStringLiteral("Easier")));
    // The name timer ends at 300, while the sub-phase changes are held until 500. The rebuild
    // starts from the held step and begins the 500 ms wait anew, so one update at 800 carries all
    // three edits.
    editor.typeName(QStringLiteral("Ladder"));
    advance(800);
    ASSERT_EQ(m_updates.size(), 1U);
    EXPECT_EQ(last().name, "Ladder");
    ASSERT_TRUE(last().steps);
    ASSERT_EQ(last().steps->size(), 2U);
    EXPECT_EQ((*last().steps)[0]->name, "Faster");
    EXPECT_EQ((*last().steps)[1]->name, "Easier");

    // An immediate choice carries the held sub-phase and replaces the held step.
    auto &again = open(repetition({first, second}));
    again.updateSubPhase(1, timed(45, QStringLiteral("Easier")));
    again.choosePhaseType(IntensityClass::rest);
    ASSERT_EQ(m_updates.size(), 2U);
    EXPECT_EQ(last().intensityClass, IntensityClass::rest);
    EXPECT_EQ((*last().steps)[1]->name, "Easier");
    advance(2000);
    EXPECT_EQ(m_updates.size(), 2U);
}

TEST_F(PhaseEditorControllerTest, ARebuildKeepsWhatTheEditorHasNoControlFor)
{
    auto &editor = open(step({.name = QStringLiteral("Hill"),
                              .length = {LengthUnit::meter, 400},
                              .cadenceTarget = CadenceTarget{.minValue = 80, .maxValue = 90},
                              .openDuration = true}));
    EXPECT_EQ(editor.state().durationType, DurationType::distance);
    EXPECT_EQ(editor.state().durationText, "400.0");
    // Text that is no number counts as 0 in the unit already set, and is still reported. The
    // rebuild must copy the cadence target and openDuration along.
    editor.typeDistance(QStringLiteral("not a number"));
    advance(800);
    ASSERT_EQ(m_updates.size(), 1U);
    EXPECT_EQ(last().openDuration, true);
    ASSERT_TRUE(last().cadenceTarget);
    EXPECT_EQ(last().cadenceTarget->minValue, 80);
    EXPECT_EQ(last().length.unit, LengthUnit::meter);
    EXPECT_EQ(last().length.value, 0);
}

TEST_F(PhaseEditorControllerTest, ARetiredEditorDropsWhatItHeldAndReportsNothing)
{
    auto &editor = open(timed(300));
    editor.typeName(QStringLiteral("Gone"));
    editor.pickDurationTime(QTime(0, 1, 0));
    // Both 300 ms timers have run by now, so a step is held and due at 800 when the editor
    // retires. In a live editor, leaving would send that step and the phase type would go out at
    // once.
    advance(400);
    editor.retire();
    advance(2000);
    editor.setEditing(true);
    editor.setEditing(false);
    editor.choosePhaseType(IntensityClass::rest);
    EXPECT_TRUE(m_updates.empty());
}

TEST_F(PhaseEditorControllerTest, OpeningFillsTheStateFromThePhase)
{
    const auto &time = open(step(
        {.length = {LengthUnit::second, 90.7},
         .intensityTarget = IntensityTarget{IntensityUnit::heartRateZone, 2.0, 130.0, 150.0}}));
    EXPECT_EQ(time.state().durationType, DurationType::time);
    // The fraction is cut off: 90.7 s shows as 1:30, where rounding would give 1:31.
    EXPECT_EQ(time.state().durationTime, QTime(0, 1, 30));
    EXPECT_EQ(time.state().heartRateZone, 2);
    // The 130 and 150 are the zone's own bounds and do not fill the typed fields.
    EXPECT_TRUE(time.state().targetMinText.isEmpty());

    const auto &power =
        open(step({.length = {LengthUnit::yard, 800},
                   .intensityTarget = IntensityTarget{IntensityUnit::power, 225.0, 200.0, 250.5}}));
    EXPECT_EQ(power.state().durationType, DurationType::distance);
    EXPECT_EQ(power.state().durationTime, QTime(0, 5, 0));
    EXPECT_EQ(power.state().targetMinText, "200.0");
    EXPECT_EQ(power.state().targetMaxText, "250.5");
}

} // namespace
} // namespace tavrolo::planning
