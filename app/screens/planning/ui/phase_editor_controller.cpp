/*
 * Keeps the form state of one phase and turns it back into a workout step for the owner's
 * callback. Input is written to m_state, and rebuild() joins it with the parts of latest() that
 * the form does not edit. A choice such as the phase type goes out at once through
 * updateImmediately(). Typed text and picked times wait for a debouncer, then in m_pending, until
 * a further delay has passed or the focus leaves the tracked fields. Sub-phase changes wait in the
 * same m_pending, so edits on both levels can leave as one step. After retire() the owner's
 * callbacks are no longer called.
 */
#include "screens/planning/ui/phase_editor_controller.h"

#include "logging/log_manager.h"
#include "screens/planning/ui/phase_input_rules.h"

#include <exception>

namespace tavrolo::planning {

PhaseEditorController::PhaseEditorController(PhaseEditorOptions options,
                                             SettingsReader settings,
                                             std::shared_ptr<runtime::Clock> clock,
                                             QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_settings(std::move(settings))
    , m_clock(std::move(clock))
    , m_nameTimer(inputDebounce, m_clock)
    , m_handOverTimer(handOverDelay, m_clock)
    , m_durationTimeInput(inputDebounce, m_clock)
    , m_distanceInput(inputDebounce, m_clock)
    , m_targetMinInput(inputDebounce, m_clock)
    , m_targetMaxInput(inputDebounce, m_clock)
    , m_paceMinInput(inputDebounce, m_clock)
    , m_paceMaxInput(inputDebounce, m_clock)
    , m_repeatValueInput(inputDebounce, m_clock)
{
    // latest() dereferences the phase without a check, so an empty step stands in when the options
    // carry none.
    if (!m_options.phase)
        m_options.phase = std::make_shared<const WorkoutStep>();
    openFrom(*m_options.phase);
}

PhaseEditorController::~PhaseEditorController() = default;

void PhaseEditorController::openFrom(const WorkoutStep &phase)
{
    const settings::SpeedUnit speedUnit = m_settings().speedUnit;
    m_state.nameText = phase.name;
    m_state.durationText = decimalText(phase.length.value);
    m_state.repeatValueText = repeatValueText(phase.repeatCondition);
    m_state.intensityClass = phase.intensityClass;
    m_state.lengthUnit = phase.length.unit;
    // Without a stored condition the form starts at stepCount. rebuild() writes a condition only
    // when there are sub-steps, so this default does not reach a plain step.
    m_state.repeatConditionType =
        phase.repeatCondition ? phase.repeatCondition->type : RepeatConditionType::stepCount;
    // A length in seconds opens the time input, any other unit the distance input. In the second
    // case the time picker still gets a starting value of five minutes.
    if (phase.length.unit == LengthUnit::second) {
        m_state.durationType = DurationType::time;
        m_state.durationTime = timeOfSeconds(phase.length.value);
    } else {
        m_state.durationType = DurationType::distance;
        m_state.durationTime = QTime(0, 5, 0);
    }

    // Without a target the target fields keep the defaults of the state.
    if (!phase.intensityTarget)
        return;
    const IntensityTarget &target = *phase.intensityTarget;
    m_state.targetType = target.unit;
    const auto boundText = [](const std::optional<double> &value) {
        return value ? decimalText(*value) : QString();
    };
    switch (target.unit) {
    case IntensityUnit::heartRate:
    case IntensityUnit::power:
        m_state.targetMinText = boundText(target.minValue);
        m_state.targetMaxText = boundText(target.maxValue);
        break;
    case IntensityUnit::pace: {
        // Pace bounds are shown in the athlete's speed unit, not as stored. A missing bound stays
        // missing: its text is empty and its picker keeps the default time.
        const auto shown = [&](const std::optional<double> &value) -> std::optional<double> {
            if (!value)
                return std::nullopt;
            return paceToShownUnit(*value, speedUnit);
        };
        m_state.targetMinText = boundText(shown(target.minValue));
        m_state.targetMaxText = boundText(shown(target.maxValue));
        if (target.minValue)
            m_state.paceMinTime = timeOfSeconds(*shown(target.minValue));
        if (target.maxValue)
            m_state.paceMaxTime = timeOfSeconds(*shown(target.maxValue));
        break;
    }
    case IntensityUnit::heartRateZone:
        m_state.heartRateZone = static_cast<int>(target.value);
        break;
    case IntensityUnit::paceZone:
        m_state.paceZone = static_cast<int>(target.value);
        break;
    case IntensityUnit::percentOfThresholdHr:
    case IntensityUnit::rpe:
        // Their bounds cannot be typed back in here; kept as stored until another kind.
        m_state.keptTarget = target;
        break;
    case IntensityUnit::none:
        break;
    }
}

// A missing list and an empty one both count as no sub-steps. A held sub-phase change is taken
// into account, since the list comes from latest().
bool PhaseEditorController::hasSubSteps() const
{
    const auto &steps = latest().steps;
    return steps && !steps->empty();
}

const WorkoutStep &PhaseEditorController::latest() const
{
    // A sub-phase change still held here is part of every later rebuild.
    return m_pending ? *m_pending : *m_options.phase;
}

// Builds a new step and leaves the phase and m_pending untouched. The settings are read again on
// each call, so zones follow the athlete's present values. Duration text that cannot be read as a
// number gives a length of 0.
WorkoutStepPtr PhaseEditorController::rebuild() const
{
    const WorkoutStep &base = latest();
    const bool withSubSteps = base.steps && !base.steps->empty();
    const settings::AthleteSettings athlete = m_settings();

    auto step = std::make_shared<WorkoutStep>();
    step->intensityClass = m_state.intensityClass;
    step->name = m_state.nameText;
    step->length = Length{m_state.lengthUnit, readDecimal(m_state.durationText).value_or(0.0)};
    // A kept target is passed on unchanged as long as its kind is still selected; building it from
    // the form would lose it, because its bounds were never put into the text fields.
    if (m_state.keptTarget && m_state.targetType == m_state.keptTarget->unit) {
        step->intensityTarget = m_state.keptTarget;
    } else {
        // Input the builder rejects with an exception costs only the target: the error is logged
        // and the step goes out without one, with its name, length and other fields intact.
        try {
            step->intensityTarget = IntensityTargetBuilder::buildTarget(athlete,
                                                                        m_state.heartRateZone,
                                                                        m_state.paceZone,
                                                                        m_state.targetMaxText,
                                                                        m_state.targetMinText,
                                                                        m_state.targetType);
        } catch (const std::exception &error) {
            logging::getLogger().error(QStringLiteral("Error building intensity target: "),
                                       QString::fromUtf8(error.what()));
            step->intensityTarget.reset();
        }
    }
    // A step without sub-steps gets no repeat condition, even if the phase had one stored.
    if (withSubSteps)
        step->repeatCondition =
            buildRepeatCondition(m_state.repeatConditionType, m_state.repeatValueText);
    // The form has no input for these fields, so they come from the latest step. A field added to
    // WorkoutStep must be copied here too, or each rebuild would drop it.
    step->type = base.type;
    step->cadenceTarget = base.cadenceTarget;
    step->openDuration = base.openDuration;
    step->steps = base.steps;
    return step;
}

void PhaseEditorController::updateImmediately()
{
    // The immediate step holds everything the pending one held, so it replaces it: handing
    // the older step over later would undo this one.
    WorkoutStepPtr step = rebuild();
    m_pending.reset();
    m_handOverTimer.cancel();
    // Emitted before the hand-over, because the owner may destroy this controller during
    // deliver().
    emit changed();
    deliver(std::move(step));
}

void PhaseEditorController::updateHeld()
{
    hold(rebuild());
}

// Replaces the step held so far, so the caller must have built the new one from latest(), as
// rebuild() and updateSubPhase() do. Otherwise the earlier held change would be lost.
void PhaseEditorController::hold(WorkoutStepPtr step)
{
    m_pending = std::move(step);
    scheduleParentUpdate();
}

void PhaseEditorController::scheduleParentUpdate()
{
    // Each new change restarts the delay. While a tracked field has the focus no timer is started,
    // and the step waits until setEditing(false) sends it.
    m_handOverTimer.cancel();
    if (m_state.editing || m_retired)
        return;
    m_handOverTimer.run([this] { sendUpdateToParent(); });
}

void PhaseEditorController::sendUpdateToParent()
{
    if (!m_pending)
        return;
    // m_pending is emptied before the call, so that anything the owner triggers from inside it
    // does not find the same step still waiting.
    WorkoutStepPtr step = std::move(m_pending);
    m_pending.reset();
    deliver(std::move(step));
}

void PhaseEditorController::deliver(WorkoutStepPtr step)
{
    if (m_retired || !m_options.onUpdate)
        return;
    // The phase handed over is the one this editor shows from now on: its owner may keep the
    // editor rather than build a new one.
    m_options.phase = step;
    // Copied: the owner may destroy this controller inside the call.
    const auto onUpdate = m_options.onUpdate;
    onUpdate(std::move(step));
}

// The text enters the state at once and only the update waits. If the user types a name and then
// picks a phase type within the delay, the step sent for the type already carries the new name.
void PhaseEditorController::typeName(const QString &text)
{
    m_state.nameText = text;
    m_nameTimer.run([this] { updateHeld(); });
}

void PhaseEditorController::choosePhaseType(IntensityClass intensityClass)
{
    m_state.intensityClass = intensityClass;
    updateImmediately();
}

void PhaseEditorController::chooseDurationType(DurationType type)
{
    // Choosing the current kind again must not reset a time the user has entered to five minutes.
    if (type == m_state.durationType)
        return;
    // The input of the other kind leaves the screen with its unreported change.
    m_durationTimeInput.cancel();
    m_distanceInput.cancel();
    m_state.durationType = type;
    if (type == DurationType::time) {
        // Unit, picker time and text are set together because rebuild() reads only the text and
        // the unit: 0:05:00 goes out as "300" seconds.
        m_state.lengthUnit = LengthUnit::second;
        m_state.durationTime = QTime(0, 5, 0);
        m_state.durationText = QStringLiteral("300");
    } else {
        m_state.lengthUnit = m_settings().speedUnit == settings::SpeedUnit::meters
                                 ? LengthUnit::meter
                                 : LengthUnit::yard;
    }
    updateImmediately();
}

// Unlike typed text, the picked time reaches the state only when the debouncer fires. That is why
// chooseDurationType() cancels it: a late pick would write a number of seconds into a distance.
// The text is set before changed(), so listeners see both values agree.
void PhaseEditorController::pickDurationTime(const QTime &time)
{
    m_durationTimeInput.run([this, time] {
        m_state.durationText = QString::number(secondsOfTime(time));
        m_state.durationTime = time;
        emit changed();
        updateHeld();
    });
}

void PhaseEditorController::typeDistance(const QString &text)
{
    m_state.durationText = text;
    m_distanceInput.run([this] { updateHeld(); });
}

void PhaseEditorController::chooseLengthUnit(LengthUnit unit)
{
    m_state.lengthUnit = unit;
    updateImmediately();
}

// Switching the kind clears all target input, since a bound or zone of one kind has no meaning in
// another. The kept target goes as well, so returning to its kind does not bring it back.
void PhaseEditorController::chooseTargetType(IntensityUnit type)
{
    if (type == m_state.targetType)
        return;
    // A pace timer firing later would write its times into the bound texts of the newly chosen
    // kind.
    m_targetMinInput.cancel();
    m_targetMaxInput.cancel();
    m_paceMinInput.cancel();
    m_paceMaxInput.cancel();
    m_state.targetMinText.clear();
    m_state.targetMaxText.clear();
    m_state.targetType = type;
    m_state.paceMinTime = QTime(0, 0, 0);
    m_state.paceMaxTime = QTime(0, 1, 0);
    m_state.heartRateZone.reset();
    m_state.paceZone.reset();
    m_state.keptTarget.reset();
    // No target is complete as it stands and is sent at once. The other kinds still need a value,
    // so only the view is refreshed and the owner hears of the new kind with the next update.
    if (type == IntensityUnit::none) {
        updateImmediately();
        return;
    }
    emit changed();
}

void PhaseEditorController::chooseHeartRateZone(int position)
{
    m_state.heartRateZone = position;
    updateImmediately();
}

void PhaseEditorController::choosePaceZone(int position)
{
    m_state.paceZone = position;
    updateImmediately();
}

void PhaseEditorController::typeTargetMin(const QString &text)
{
    m_state.targetMinText = text;
    m_targetMinInput.run([this] { updateHeld(); });
}

void PhaseEditorController::typeTargetMax(const QString &text)
{
    m_state.targetMaxText = text;
    m_targetMaxInput.run([this] { updateHeld(); });
}

void PhaseEditorController::pickPaceMin(const QTime &time)
{
    m_state.paceMinTime = time;
    // Both bounds are written from the pickers, not just the changed one, so the texts form a
    // pair. After a switch to pace the maximum stands at 0:01:00, and picking a minimum of 0:00:50
    // gives "50" and "60".
    m_paceMinInput.run([this] {
        m_state.targetMinText = QString::number(secondsOfTime(m_state.paceMinTime));
        m_state.targetMaxText = QString::number(secondsOfTime(m_state.paceMaxTime));
        updateHeld();
    });
}

void PhaseEditorController::pickPaceMax(const QTime &time)
{
    m_state.paceMaxTime = time;
    m_paceMaxInput.run([this] {
        m_state.targetMinText = QString::number(secondsOfTime(m_state.paceMinTime));
        m_state.targetMaxText = QString::number(secondsOfTime(m_state.paceMaxTime));
        updateHeld();
    });
}

void PhaseEditorController::chooseRepeatConditionType(RepeatConditionType type)
{
    m_state.repeatConditionType = type;
    updateImmediately();
}

void PhaseEditorController::typeRepeatValue(const QString &text)
{
    m_state.repeatValueText = text;
    m_repeatValueInput.run([this] { updateHeld(); });
}

// Starts from latest(), so changes to several sub-phases add up: if position 0 and then position 2
// change before the hand-over, the held step contains both. A null step or a position outside the
// list is ignored.
void PhaseEditorController::updateSubPhase(int position, WorkoutStepPtr step)
{
    const WorkoutStep &base = latest();
    std::vector<WorkoutStepPtr> steps = base.steps.value_or(std::vector<WorkoutStepPtr>{});
    if (position < 0 || position >= static_cast<int>(steps.size()) || !step)
        return;
    steps[static_cast<std::size_t>(position)] = std::move(step);
    // The copy is complete before hold() replaces m_pending, which may own the step that base
    // refers to.
    auto updated = std::make_shared<WorkoutStep>(base);
    updated->steps = std::move(steps);
    hold(std::move(updated));
}

// Goes out at once, even while a field is being edited. Deleting position 1 of three leaves the
// first and third in order, together with any change held until now.
void PhaseEditorController::deleteSubPhase(int position)
{
    const WorkoutStep &base = latest();
    std::vector<WorkoutStepPtr> steps = base.steps.value_or(std::vector<WorkoutStepPtr>{});
    if (position < 0 || position >= static_cast<int>(steps.size()))
        return;
    steps.erase(steps.begin() + position);
    auto updated = std::make_shared<WorkoutStep>(base);
    // With its last sub-phase gone the phase becomes a plain step, without a list or a repeat
    // condition.
    if (steps.empty()) {
        updated->type = StepType::step;
        updated->steps.reset();
        updated->repeatCondition.reset();
    } else {
        updated->type = StepType::repetition;
        updated->steps = std::move(steps);
    }
    // The held step still contains the deleted sub-phase; sent later, it would bring it back. Its
    // other changes are already in the copy.
    m_pending.reset();
    m_handOverTimer.cancel();
    deliver(std::move(updated));
}

void PhaseEditorController::setEditing(bool anyTrackedFieldFocused)
{
    const bool was = m_state.editing;
    m_state.editing = anyTrackedFieldFocused;
    // Only the change from editing to not editing sends the held step, and it does so without
    // waiting for the delay. Moves that keep the focus among the tracked fields leave it held.
    if (was && !anyTrackedFieldFocused && m_pending) {
        m_handOverTimer.cancel();
        sendUpdateToParent();
    }
}

void PhaseEditorController::toggleExpanded()
{
    m_state.expanded = !m_state.expanded;
    emit changed();
}

void PhaseEditorController::toggleSubPhasesExpanded()
{
    setSubPhasesExpanded(!m_state.subPhasesExpanded);
}

void PhaseEditorController::setSubPhasesExpanded(bool expanded)
{
    // Setting the same value again emits nothing, so callers can ask for an open list without
    // causing another sync. The owner is not told, because this is view state and not part of the
    // step.
    if (m_state.subPhasesExpanded == expanded)
        return;
    m_state.subPhasesExpanded = expanded;
    emit changed();
}

void PhaseEditorController::requestDelete()
{
    if (m_retired || !m_options.onDelete)
        return;
    // Copied because the owner may destroy this controller, and the stored callback with it,
    // during the call.
    const auto onDelete = m_options.onDelete;
    onDelete();
}

void PhaseEditorController::requestAddSubPhase()
{
    if (m_retired || !m_options.onAddSubPhase)
        return;
    const auto onAddSubPhase = m_options.onAddSubPhase;
    onAddSubPhase();
}

// Drops the held step instead of sending it. The timers are cancelled as well, because their
// callbacks change the state and can emit changed(). A debouncer added to the class belongs in
// this list.
void PhaseEditorController::retire()
{
    m_retired = true;
    m_pending.reset();
    for (runtime::Debouncer *timer : {&m_nameTimer,
                                      &m_handOverTimer,
                                      &m_durationTimeInput,
                                      &m_distanceInput,
                                      &m_targetMinInput,
                                      &m_targetMaxInput,
                                      &m_paceMinInput,
                                      &m_paceMaxInput,
                                      &m_repeatValueInput})
        timer->cancel();
}

} // namespace tavrolo::planning
