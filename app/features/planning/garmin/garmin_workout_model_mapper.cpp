/*
 * Converts a training session template into one Garmin workout with a single segment by walking
 * the tree of steps recursively. Data runs from convertTemplateToGarminWorkout through the step
 * list to _convertWorkoutStepToGarmin, which picks a plain step or a repeat block; a block sends
 * its children through that same function. A step's number is fixed before it is converted, and
 * the next sibling's number is worked out from the finished previous one, so siblings have to be
 * converted in order. No state is kept between calls.
 */
#include "features/planning/garmin/garmin_workout_model_mapper.h"

#include "features/planning/garmin/internal/workout_tables.h"
#include "logging/log_manager.h"

#include <cmath>

namespace tavrolo::planning {
namespace {

using garmin_internal::garminIntensity;
using garmin_internal::zoneNumber;

QString text(double value)
{
    return QString::number(value);
}

// Meant for log lines: an absent value reads as the word null, and a number keeps at most six
// significant digits, so 123456.7 shows as 123457.
QString text(const std::optional<double> &value)
{
    return value ? QString::number(*value) : QStringLiteral("null");
}

QString text(const std::optional<QString> &value)
{
    return value.value_or(QStringLiteral("null"));
}

const char *repeatType(RepeatConditionType type)
{
    switch (type) {
    case RepeatConditionType::stepCount:
        return "REPEAT_UNTIL_STEPS_CMPLT";
    case RepeatConditionType::time:
        return "REPEAT_UNTIL_TIME";
    case RepeatConditionType::distance:
        return "REPEAT_UNTIL_DISTANCE";
    case RepeatConditionType::calories:
        return "REPEAT_UNTIL_CALORIES";
    case RepeatConditionType::heartRateBelow:
        return "REPEAT_UNTIL_HEART_RATE_BELOW";
    }
    // Reached only by a value outside the cases above, which then counts as a step count.
    return "REPEAT_UNTIL_STEPS_CMPLT";
}

// A step length in Garmin's terms. The type points at a string literal, so copies of the struct
// never dangle; the value type is filled for distances alone.
struct Duration
{
    const char *type;
    double value;
    std::optional<QString> valueType;
};

Duration durationOf(const Length &length)
{
    const QString meter = QStringLiteral("METER");
    switch (length.unit) {
    case LengthUnit::second:
        return {"TIME", length.value, std::nullopt};
    case LengthUnit::meter:
        return {"DISTANCE", length.value, meter};
    case LengthUnit::mile:
        return {"DISTANCE", length.value * 1609.34, meter};
    case LengthUnit::kilometer:
        return {"DISTANCE", length.value * 1000, meter};
    case LengthUnit::yard:
        return {"DISTANCE", length.value * 0.9144, meter};
    case LengthUnit::repetition:
        return {"REPS", length.value, std::nullopt};
    }
    return {"TIME", length.value, std::nullopt};
}

// A range needs both bounds. With one bound or none, the single value is written and a lone bound
// is dropped. One call fills one of the two forms, so a target of 140 to 150 leaves targetValue
// untouched.
void rangeOrValue(const IntensityTarget &target, GarminWorkoutStep &into)
{
    if (target.minValue && target.maxValue) {
        into.targetValueLow = target.minValue;
        into.targetValueHigh = target.maxValue;
    } else {
        into.targetValue = target.value;
    }
}

} // namespace

// Several workout types share a code (walk goes out as RUNNING, mtb as CYCLING), so the type
// cannot be recovered from the result.
QString GarminWorkoutModelMapper::garminSport(WorkoutType type)
{
    switch (type) {
    case WorkoutType::swim:
        return QStringLiteral("LAP_SWIMMING");
    case WorkoutType::bike:
    case WorkoutType::mtb:
        return QStringLiteral("CYCLING");
    case WorkoutType::run:
    case WorkoutType::walk:
        return QStringLiteral("RUNNING");
    case WorkoutType::strength:
        return QStringLiteral("STRENGTH_TRAINING");
    case WorkoutType::xTrain:
    case WorkoutType::xcSki:
    case WorkoutType::rowing:
        return QStringLiteral("CARDIO_TRAINING");
    case WorkoutType::other:
        return QStringLiteral("GENERIC");
    }
    return QStringLiteral("GENERIC");
}

GarminWorkout
GarminWorkoutModelMapper::convertTemplateToGarminWorkout(const TrainingSessionTemplate &source)
{
    logging::getLogger().info(u"Converting template \"" + source.title + u"\" to Garmin workout");
    const QString sport = garminSport(source.workoutType);
    auto steps = _createGarminWorkoutSteps(source.structure);
    std::optional<std::int64_t> duration;
    // Planned hours become whole seconds, cut towards zero: 0.75 gives 2700, and 0.0001 (0.36 s)
    // gives 0. The finite check must come before the cast, because casting NaN or infinity to an
    // integer is undefined behaviour; such a value counts as no duration.
    if (source.totalTimePlanned && std::isfinite(*source.totalTimePlanned))
        duration = static_cast<std::int64_t>(std::trunc(*source.totalTimePlanned * 3600));
    std::optional<double> poolLength;
    std::optional<QString> poolLengthUnit;
    // Only a swim carries a pool, with a fixed length of 25 metres; for the other types both
    // fields stay empty.
    if (source.workoutType == WorkoutType::swim) {
        poolLength = 25.0;
        poolLengthUnit = QStringLiteral("METER");
    }

    // Sport, duration, distance and pool appear both here and on the workout below, so a change to
    // one place has to be repeated in the other. The steps are moved in, so the local list must
    // not be read after this.
    GarminWorkoutSegment segment{.segmentOrder = 1,
                                 .sport = sport,
                                 .estimatedDurationInSecs = duration,
                                 .estimatedDistanceInMeters = source.distancePlanned,
                                 .poolLength = poolLength,
                                 .poolLengthUnit = poolLengthUnit,
                                 .steps = std::move(steps)};
    GarminWorkout workout;
    workout.workoutName = source.title;
    workout.description = source.description;
    workout.sport = sport;
    workout.estimatedDurationInSecs = duration;
    workout.estimatedDistanceInMeters = source.distancePlanned;
    workout.poolLength = poolLength;
    workout.poolLengthUnit = poolLengthUnit;
    workout.workoutProvider = QStringLiteral("Tavrolo");
    workout.workoutSourceId = QStringLiteral("Tavrolo");
    workout.isSessionTransitionEnabled = false;
    // The steps travel inside the segment alone; the workout's own steps field stays unset.
    workout.segments = std::vector<GarminWorkoutSegment>{std::move(segment)};
    return workout;
}

// The result holds at least one step: an empty structure is replaced by a single open ACTIVE step
// that has no duration value.
std::vector<GarminWorkoutStep>
GarminWorkoutModelMapper::_createGarminWorkoutSteps(const std::vector<WorkoutStepPtr> &structure)
{
    std::vector<GarminWorkoutStep> converted;
    if (structure.empty()) {
        logging::getLogger().warning(
            QStringLiteral("No workout steps defined, creating default open step"));
        GarminWorkoutStep open;
        open.type = QStringLiteral("WorkoutStep");
        open.stepOrder = 1;
        open.intensity = QStringLiteral("ACTIVE");
        open.description = QStringLiteral("Training session");
        open.durationType = QStringLiteral("OPEN");
        open.targetType = QStringLiteral("OPEN");
        converted.push_back(std::move(open));
        return converted;
    }
    std::int64_t order = 1;
    for (const auto &step : structure) {
        // The first step keeps order 1. Each later one has to skip the previous step together with
        // everything nested in it, which is why the converted step is passed on and not just its
        // number.
        if (!converted.empty())
            order = _getNextStepOrder(converted.back(), order);
        converted.push_back(_convertWorkoutStepToGarmin(*step, order));
    }
    return converted;
}

// Gives the first free number after a step that sits at the given order. A plain step uses one
// number; a block uses one for itself, and then each nested step pushes the count on by its own
// size. For a block at 2 with three plain children, next runs 3, 4, 5, 6, and 6 is returned. The
// count follows the nesting and does not read the stored stepOrder.
std::int64_t GarminWorkoutModelMapper::_getNextStepOrder(const GarminWorkoutStep &step,
                                                         std::int64_t order)
{
    if (step.type != QStringLiteral("WorkoutRepeatStep") || !step.steps)
        return order + 1;
    std::int64_t next = order + 1;
    for (const auto &nested : *step.steps)
        next = _getNextStepOrder(nested, next);
    return next;
}

GarminWorkoutStep GarminWorkoutModelMapper::_convertWorkoutStepToGarmin(const WorkoutStep &step,
                                                                        std::int64_t order)
{
    logging::getLogger().debug(u"Converting step: " + step.name + u" (order: "
                               + QString::number(order) + u')');
    // This check also guards _createRepetitionStep, which dereferences the nested list without
    // testing it. A repetition without a list becomes a regular step.
    if (garmin_internal::isRepeatBlock(step))
        return _createRepetitionStep(step, order);
    return _createRegularStep(step, order);
}

GarminWorkoutStep GarminWorkoutModelMapper::_createRegularStep(const WorkoutStep &step,
                                                               std::int64_t order)
{
    GarminWorkoutStep converted;
    converted.type = QStringLiteral("WorkoutStep");
    converted.stepOrder = order;
    converted.intensity = QString::fromLatin1(garminIntensity(step.intensityClass));
    converted.description = step.name;
    const Duration duration = durationOf(step.length);
    converted.durationType = QString::fromLatin1(duration.type);
    converted.durationValue = duration.value;
    converted.durationValueType = duration.valueType;
    logging::getLogger().debug(u"Creating regular step: " + step.name + u" - durationType="
                               + converted.durationType.value() + u", durationValue="
                               + text(duration.value) + u", durationValueType="
                               + text(duration.valueType));

    // A cadence target takes precedence: when one is set, the intensity target is not looked at
    // and the step goes out as OPEN.
    if (step.cadenceTarget) {
        _mapCadenceTarget(*step.cadenceTarget);
        logging::getLogger().debug(
            QStringLiteral("Cadence target encountered but not fully supported, using OPEN"));
        converted.targetType = QStringLiteral("OPEN");
    } else if (!step.intensityTarget || step.intensityTarget->unit == IntensityUnit::none) {
        converted.targetType = QStringLiteral("OPEN");
    } else {
        _mapIntensityTarget(*step.intensityTarget, converted);
        logging::getLogger().debug(u"Intensity target applied: targetType="
                                   + text(converted.targetType) + u", targetValue="
                                   + text(converted.targetValue) + u", targetValueLow="
                                   + text(converted.targetValueLow) + u", targetValueHigh="
                                   + text(converted.targetValueHigh));
    }
    return converted;
}

// Requires a step for which isRepeatBlock holds. The block takes the given order and its children
// follow depth-first, so they must be converted before anything after the block can be numbered.
GarminWorkoutStep GarminWorkoutModelMapper::_createRepetitionStep(const WorkoutStep &step,
                                                                  std::int64_t order)
{
    const RepeatCondition condition = garmin_internal::repeatConditionOf(step);
    const auto &nested = *step.steps;
    logging::getLogger().debug(u"Creating repeat step: " + step.name + u" - repeatType="
                               + QString::fromLatin1(repeatType(condition.type)) + u", repeatValue="
                               + text(condition.value) + u", nestedSteps="
                               + QString::number(nested.size()));
    std::vector<GarminWorkoutStep> children;
    // The first child comes directly after its block. With the block at 4 and a nested block with
    // two plain children at 5, those children get 6 and 7 and the next sibling gets 8.
    std::int64_t childOrder = order + 1;
    for (const auto &child : nested) {
        if (!children.empty())
            childOrder = _getNextStepOrder(children.back(), childOrder);
        children.push_back(_convertWorkoutStepToGarmin(*child, childOrder));
    }
    GarminWorkoutStep block;
    block.type = QStringLiteral("WorkoutRepeatStep");
    block.stepOrder = order;
    block.repeatType = QString::fromLatin1(repeatType(condition.type));
    block.repeatValue = condition.value;
    block.skipLastRestStep = true;
    block.steps = std::move(children);
    block.intensity = QString::fromLatin1(garminIntensity(step.intensityClass));
    block.description = step.name;
    return block;
}

// Fills the target fields of a step in place and expects them to be unset, since it clears no old
// values.
void GarminWorkoutModelMapper::_mapIntensityTarget(const IntensityTarget &target,
                                                   GarminWorkoutStep &into)
{
    auto &log = logging::getLogger();
    // Set first so that the units without a Garmin target below, and a unit not listed, leave the
    // step open.
    into.targetType = QStringLiteral("OPEN");
    switch (target.unit) {
    // The percentage goes out as a single value marked PERCENT, so 95 stays 95; minimum and
    // maximum are not used for this unit.
    case IntensityUnit::percentOfThresholdHr:
        into.targetType = QStringLiteral("HEART_RATE");
        into.targetValue = target.value;
        into.targetValueType = QStringLiteral("PERCENT");
        log.debug(u"Threshold HR %: " + text(target.value) + u'%');
        break;
    case IntensityUnit::heartRate:
        into.targetType = QStringLiteral("HEART_RATE");
        rangeOrValue(target, into);
        log.debug(u"Heart rate target: " + text(target.value) + u" bpm");
        break;
    // Zones are stored from 0 and sent from 1, so a stored 2 goes out as 3. Both zone units read
    // the value alone and ignore the bounds.
    case IntensityUnit::heartRateZone:
        into.targetType = QStringLiteral("HEART_RATE");
        into.targetValue = zoneNumber(target.value);
        log.debug(u"Heart rate zone target: zone " + QString::number(zoneNumber(target.value)));
        break;
    case IntensityUnit::pace:
        into.targetType = QStringLiteral("PACE");
        rangeOrValue(target, into);
        log.debug(u"Pace target: " + text(target.value) + u" min/km");
        break;
    case IntensityUnit::paceZone:
        into.targetType = QStringLiteral("PACE");
        into.targetValue = zoneNumber(target.value);
        log.debug(u"Pace zone target: zone " + QString::number(zoneNumber(target.value)));
        break;
    case IntensityUnit::power:
        into.targetType = QStringLiteral("POWER");
        rangeOrValue(target, into);
        log.debug(u"Power target: " + text(target.value) + u'W');
        break;
    case IntensityUnit::rpe:
    case IntensityUnit::none:
        log.debug(QStringLiteral("No specific target applied, using OPEN"));
        break;
    }
}

// Writes a log line and changes nothing; the caller sets the target type.
void GarminWorkoutModelMapper::_mapCadenceTarget(const CadenceTarget &target)
{
    logging::getLogger().debug(
        u"Cadence target encountered but not yet supported in Garmin API V2: " + target.unit);
}

} // namespace tavrolo::planning
