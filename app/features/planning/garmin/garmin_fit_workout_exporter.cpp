/*
 * Writes planned sessions as FIT workout files, one per session, and returns the paths by session
 * id. exportPlannedSessions looks up the session's template, builds the bytes from its steps, or
 * from a single open step when there is no template or its steps would write nothing, and saves
 * them. The header goes in before the steps, so the step count is worked out in advance and has to
 * follow the same rules as addWorkoutSteps. While a file is built, errors travel as WriteError
 * until guarded turns them into a Failure; the export loop logs a failed session and continues
 * with the next.
 */
#include "features/planning/garmin/garmin_fit_workout_exporter.h"

#include "features/planning/garmin/internal/workout_tables.h"
#include "fit/fit_file_builder.h"
#include "fit/messages/file_id_message.h"
#include "fit/messages/schedule_message.h"
#include "fit/messages/workout_message.h"
#include "fit/messages/workout_step_message.h"
#include "logging/log_manager.h"

#include <QDir>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tavrolo::planning {
namespace {

using fit::FitStatus;
using fit::WorkoutStepMessage;

// FIT numbers of the workout_step message.
constexpr int kDurationTime = 0;
constexpr int kDurationDistance = 1;
constexpr int kDurationOpen = 5;
constexpr int kDurationRepetitions = 29;
constexpr int kTargetSpeed = 0;
constexpr int kTargetHeartRate = 1;
constexpr int kTargetOpen = 2;
constexpr int kTargetCadence = 3;
constexpr int kTargetPower = 4;
// Custom heart rates and powers are stored above these, the values below meaning % of max HR
// and % of FTP.
constexpr std::int64_t kHeartRateOffset = 100;
constexpr std::int64_t kPowerOffset = 1000;
constexpr std::int64_t kFitEpochSeconds = 631065600;
constexpr qsizetype kMaxTitleLength = 80;

// Thrown by the writers below; the session it belongs to is then left out.
struct WriteError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Turns a failed setter into an exception, so the code that builds messages needs no error branch
// after each call. guarded catches it, and the half-built file is dropped.
void check(const FitStatus &status)
{
    if (!status)
        throw WriteError(status.error().toString());
}

// Cuts towards zero, so 149.9 becomes 149. NaN and infinity are refused first because converting
// them to an integer is undefined.
std::int64_t truncated(double value)
{
    if (!std::isfinite(value))
        throw WriteError("a step value is not a number");
    return static_cast<std::int64_t>(std::trunc(value));
}

std::string utf8(const QString &text)
{
    return text.toStdString();
}

// The condition type also decides how the repeat message's target value is written. That happens
// in a second switch in addWorkoutSteps, so a new condition needs a case in both.
int repeatDurationType(RepeatConditionType type)
{
    switch (type) {
    case RepeatConditionType::stepCount:
        return 6;
    case RepeatConditionType::time:
        return 7;
    case RepeatConditionType::distance:
        return 8;
    case RepeatConditionType::calories:
        return 9;
    case RepeatConditionType::heartRateBelow:
        return 10;
    }
    return 6;
}

// The upper limits belong to the lower zone: 60 gives 1, 60.5 gives 2, 90 gives 4 and anything
// above gives 5.
int zoneFromPercent(double percent)
{
    if (percent <= 60)
        return 1;
    if (percent <= 70)
        return 2;
    if (percent <= 80)
        return 3;
    if (percent <= 90)
        return 4;
    return 5;
}

// A range from the bounds, or one value taken as a range of itself.
struct Range
{
    // The two values are kept as given and may be in either order; the pace case sorts them
    // itself.
    double low;
    double high;
};

// Both bounds are needed for a range; a single one gives none and leaves the choice to the caller.
std::optional<Range> boundsOf(const std::optional<double> &minValue,
                              const std::optional<double> &maxValue)
{
    if (minValue && maxValue)
        return Range{*minValue, *maxValue};
    return std::nullopt;
}

// With one bound missing, the other is ignored in favour of the value: a value of 150 with only a
// minimum of 140 gives 150 to 150.
Range rangeOf(const IntensityTarget &target)
{
    return boundsOf(target.minValue, target.maxValue).value_or(Range{target.value, target.value});
}

// The target value and the custom bounds work together: zone targets store their zone number
// there, and 0 tells a FIT reader to use the bounds instead. The type is set first because FIT
// reads the bounds according to it.
void setCustomRange(WorkoutStepMessage &message,
                    int targetType,
                    const fit::FieldValue &low,
                    const fit::FieldValue &high)
{
    check(message.setTargetType(targetType));
    check(message.setTargetValue(0));
    check(message.setFieldValue(5, low));
    check(message.setFieldValue(6, high));
}

// The offset is added after cutting: a heart rate of 140.6 to 150 is stored as 240 to 250, and a
// power of 200 to 250 as 1200 to 1250. Cadence passes 0 and is stored as it is.
void setIntegerRange(WorkoutStepMessage &message, int targetType, Range range, std::int64_t offset)
{
    setCustomRange(
        message, targetType, truncated(range.low) + offset, truncated(range.high) + offset);
}

void setOpen(WorkoutStepMessage &message)
{
    check(message.setTargetType(kTargetOpen));
}

void setIntensityTarget(WorkoutStepMessage &message, const IntensityTarget &target)
{
    switch (target.unit) {
    case IntensityUnit::percentOfThresholdHr:
        // Bounds are beats per minute; a bare percentage names a zone.
        if (const auto bounds = boundsOf(target.minValue, target.maxValue)) {
            setIntegerRange(message, kTargetHeartRate, *bounds, kHeartRateOffset);
        } else {
            // Without both bounds the value is taken as a percentage, so 85 is stored as zone 4.
            check(message.setTargetType(kTargetHeartRate));
            check(message.setTargetValue(zoneFromPercent(target.value)));
        }
        return;
    case IntensityUnit::heartRate:
        setIntegerRange(message, kTargetHeartRate, rangeOf(target), kHeartRateOffset);
        return;
    case IntensityUnit::heartRateZone:
        check(message.setTargetType(kTargetHeartRate));
        check(message.setTargetValue(garmin_internal::zoneNumber(target.value)));
        return;
    case IntensityUnit::pace: {
        // Seconds per kilometre to metres per second; the slower pace is the low speed.
        const Range pace = rangeOf(target);
        // The bounds are sorted here because pace and speed run in opposite directions. A pace of
        // 300 to 330 seconds per kilometre has 330 as the slower end, which gives a low speed of
        // about 3.03 m/s and a high one of about 3.33.
        const double slower = std::max(pace.low, pace.high);
        const double faster = std::min(pace.low, pace.high);
        // A pace of zero or less, or an infinite one, gives no usable speed, so the step gets an
        // open target and the division below never sees zero.
        if (!(faster > 0) || !std::isfinite(slower)) {
            setOpen(message);
            return;
        }
        // The speeds go over as reals; cut to whole numbers, 3.03 and 3.33 would both be 3.
        setCustomRange(message, kTargetSpeed, 1000.0 / slower, 1000.0 / faster);
        return;
    }
    case IntensityUnit::paceZone:
        check(message.setTargetType(kTargetSpeed));
        check(message.setTargetValue(garmin_internal::zoneNumber(target.value)));
        return;
    case IntensityUnit::power:
        setIntegerRange(message, kTargetPower, rangeOf(target), kPowerOffset);
        return;
    case IntensityUnit::rpe:
    case IntensityUnit::none:
        // A rating of effort is nothing a device can hold the athlete to.
        setOpen(message);
        return;
    }
}

// A step holds one target here, and cadence wins over intensity. A lone cadence bound is used for
// both ends, so a minimum of 90 gives 90 to 90.
void setTarget(WorkoutStepMessage &message, const WorkoutStep &step)
{
    if (step.cadenceTarget) {
        const auto &cadence = *step.cadenceTarget;
        if (const auto bounds = boundsOf(cadence.minValue, cadence.maxValue)) {
            setIntegerRange(message, kTargetCadence, *bounds, 0);
        } else if (const auto single = cadence.minValue ? cadence.minValue : cadence.maxValue) {
            setIntegerRange(message, kTargetCadence, {*single, *single}, 0);
        } else {
            // A cadence target without any bound makes the step open; the intensity target is not
            // looked at even when there is one.
            setOpen(message);
        }
        return;
    }
    if (!step.intensityTarget) {
        setOpen(message);
        return;
    }
    setIntensityTarget(message, *step.intensityTarget);
}

// The type is set before the value in each case, since the scale depends on it. Lengths in other
// units are turned into metres first: half a mile becomes 804.67.
void setDuration(WorkoutStepMessage &message, const Length &length)
{
    // The duration type picks the scale (milliseconds, centimetres); metres that are not whole
    // go over as reals so that nothing is cut before scaling.
    switch (length.unit) {
    case LengthUnit::second:
        check(message.setDurationType(kDurationTime));
        check(message.setFieldValue(2, length.value));
        return;
    case LengthUnit::meter:
        check(message.setDurationType(kDurationDistance));
        check(message.setFieldValue(2, length.value));
        return;
    case LengthUnit::kilometer:
        check(message.setDurationType(kDurationDistance));
        check(message.setFieldValue(2, length.value * 1000));
        return;
    case LengthUnit::mile:
        check(message.setDurationType(kDurationDistance));
        check(message.setFieldValue(2, length.value * 1609.34));
        return;
    case LengthUnit::yard:
        check(message.setDurationType(kDurationDistance));
        check(message.setFieldValue(2, length.value * 0.9144));
        return;
    case LengthUnit::repetition:
        check(message.setDurationType(kDurationRepetitions));
        // Repetitions are a plain count without a scale, so they go in as an integer and a
        // fraction is cut: 12.7 becomes 12.
        check(message.setDurationValue(truncated(length.value)));
        return;
    }
}

void addMessage(fit::FitFileBuilder &builder, fit::DataMessage message)
{
    check(builder.add(std::move(message)));
}

// Adds the step's messages at `index` onwards and moves `index` past them. A repetition's steps
// come first and its repeat message after them, pointing back at the first.
void addWorkoutSteps(fit::FitFileBuilder &builder, const WorkoutStep &step, int &index)
{
    logging::getLogger().debug(u"Adding workout step: " + step.name + u", type: "
                               + stepTypeNames.nameOf(step.type) + u", intensity: "
                               + intensityClassNames.nameOf(step.intensityClass) + u", stepIndex: "
                               + QString::number(index));
    if (garmin_internal::isRepeatBlock(step)) {
        // The position is remembered before the nested steps move the index. For a block of two
        // steps starting at 1, the steps take 1 and 2, the repeat message takes 3 and points back
        // at 1, and the index leaves as 4.
        const int first = index;
        for (const auto &nested : *step.steps)
            addWorkoutSteps(builder, *nested, index);
        // Nothing to repeat: a repeat message here would repeat itself.
        if (index == first)
            return;
        const RepeatCondition condition = garmin_internal::repeatConditionOf(step);
        auto message = WorkoutStepMessage::create();
        check(message.setMessageIndex(index));
        check(message.setWorkoutStepName(utf8(step.name)));
        check(message.setDurationType(repeatDurationType(condition.type)));
        // In a repeat message the duration value is not a length but the index of the first step
        // to run again.
        check(message.setDurationValue(first));
        check(message.setTargetType(kTargetOpen));
        // The target value says when repeating ends. Counts and calories are plain integers, time
        // and distance go in as reals for the message to scale, and a heart rate gets the same
        // offset as in a custom range.
        switch (condition.type) {
        case RepeatConditionType::stepCount:
        case RepeatConditionType::calories:
            check(message.setTargetValue(truncated(condition.value)));
            break;
        case RepeatConditionType::time:
        case RepeatConditionType::distance:
            check(message.setFieldValue(4, condition.value));
            break;
        case RepeatConditionType::heartRateBelow:
            check(message.setTargetValue(truncated(condition.value) + kHeartRateOffset));
            break;
        }
        check(message.setIntensity(garmin_internal::fitIntensity(step.intensityClass)));
        addMessage(builder, std::move(message));
        ++index;
        return;
    }

    // An ordinary step writes exactly one message and moves the index by one, which is what
    // countSteps assumes.
    auto message = WorkoutStepMessage::create();
    check(message.setMessageIndex(index));
    check(message.setWorkoutStepName(utf8(step.name)));
    setDuration(message, step.length);
    setTarget(message, step);
    check(message.setIntensity(garmin_internal::fitIntensity(step.intensityClass)));
    if (!step.name.isEmpty())
        check(message.setNotes(utf8(step.name)));
    addMessage(builder, std::move(message));
    ++index;
}

// Mirrors addWorkoutSteps without writing: a block counts its nested steps plus one for its repeat
// message. A warm-up followed by a block of two steps gives 1 + 3 = 4, and nested blocks add up in
// the same way.
int countSteps(const WorkoutStep &step)
{
    if (!garmin_internal::isRepeatBlock(step))
        return 1;
    int nested = 0;
    for (const auto &child : *step.steps)
        nested += countSteps(*child);
    // A block whose nested steps write nothing gets no repeat message either, so it counts as 0
    // and not 1.
    return nested == 0 ? 0 : nested + 1;
}

// Adds the file id, workout and schedule messages that both kinds of file start with. The serial
// number is the low 32 bits of the time in milliseconds, so it fits a 32-bit field: 1700000000000
// gives 3487918080. validSteps has to equal the number of step messages the caller adds
// afterwards.
void addHeader(fit::FitFileBuilder &builder,
               const PlannedTrainingSession &session,
               int sport,
               int validSteps,
               const QString &name,
               const std::optional<QString> &description,
               std::int64_t nowMillis)
{
    // The schedule names its file by serial number and creation time: both as the file id's.
    const std::int64_t serial = nowMillis & 0xFFFFFFFFLL;
    auto fileId = fit::FileIdMessage::create();
    check(fileId.setType(5));
    check(fileId.setManufacturer(1));
    check(fileId.setProduct(0));
    check(fileId.setSerialNumber(serial));
    check(fileId.setTimeCreated(nowMillis));
    addMessage(builder, std::move(fileId));

    auto workout = fit::WorkoutMessage::create();
    check(workout.setSport(sport));
    check(workout.setNumValidSteps(validSteps));
    check(workout.setWorkoutName(utf8(name)));
    if (description)
        check(workout.setWorkoutDescription(utf8(*description)));
    addMessage(builder, std::move(workout));

    auto schedule = fit::ScheduleMessage::create();
    // Manufacturer, product, serial number and creation time repeat the values of the file id
    // above. Change them in both places, or the schedule no longer refers to this file.
    check(schedule.setManufacturer(1));
    check(schedule.setProduct(0));
    check(schedule.setSerialNumber(serial));
    check(schedule.setTimeCreated(nowMillis));
    check(schedule.setType(0));
    check(schedule.setScheduledTime(
        GarminFitWorkoutExporter::localFitSeconds(session.scheduledDate)));
    addMessage(builder, std::move(schedule));
}

fit::FitResult<fit::Bytes> bytesOf(const fit::FitFileBuilder &builder)
{
    const auto file = builder.build();
    if (!file)
        return common::Failure{file.error()};
    return file->toBytes();
}

// Runs a build function on a fresh builder and returns the finished bytes. Only WriteError becomes
// a Failure here; other exceptions pass through to the handler in exportPlannedSessions.
template<typename Build>
fit::FitResult<fit::Bytes> guarded(Build build)
{
    try {
        fit::FitFileBuilder builder;
        build(builder);
        return bytesOf(builder);
    } catch (const WriteError &error) {
        return common::Failure{fit::plainError(error.what())};
    }
}

// Keeps ASCII letters, digits, "_" and "-", turns whitespace into "_" and drops the rest, so
// separators and other special characters cannot get into the file name. "Tempo 5×1 km!" becomes
// "Tempo_51_km", and a title without any usable character gives an empty part.
QString titlePart(const QString &title)
{
    QString kept;
    kept.reserve(title.size());
    for (const QChar c : title) {
        const char16_t u = c.unicode();
        const bool asciiWord = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z')
                               || (u >= '0' && u <= '9') || u == '_' || u == '-';
        if (asciiWord)
            kept.append(c);
        else if (c.isSpace())
            kept.append(u'_');
        // The limit counts kept characters, not those read, so dropped ones do not shorten the
        // result.
        if (kept.size() == kMaxTitleLength)
            break;
    }
    return kept;
}

// Hour and minute are padded to two digits, so names sort by time: 7 March 2025 at 6:05 gives
// "2025-03-07_0605_".
QString namePrefix(const PlannedTrainingSession &session)
{
    const common::DateTime &when = session.scheduledDate;
    return when.date().toString(QStringLiteral("yyyy-MM-dd")) + u'_'
           + QStringLiteral("%1%2")
                 .arg(when.hour(), 2, 10, QLatin1Char('0'))
                 .arg(when.minute(), 2, 10, QLatin1Char('0'))
           + u'_';
}

// The pointer refers into the caller's vector and holds only while that vector is unchanged. With
// duplicate ids the first template wins, and null means there is no match.
const TrainingSessionTemplate *templateOf(const PlannedTrainingSession &session,
                                          const std::vector<TrainingSessionTemplate> &templates)
{
    const auto found = std::find_if(templates.begin(), templates.end(), [&session](const auto &t) {
        return t.id == session.templateId;
    });
    return found == templates.end() ? nullptr : &*found;
}

// QSaveFile writes to a temporary file and puts it in place on commit. If opening, writing or
// committing fails, a file already at that path keeps its old content and the exception reaches
// the export loop.
void writeFile(const QString &path, const fit::Bytes &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(file.errorString().toStdString());
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(reinterpret_cast<const char *>(bytes.data()), size) != size || !file.commit())
        throw std::runtime_error(file.errorString().toStdString());
}

} // namespace

// Several workout types share a number, such as bike and mtb, so the type cannot be read back from
// the file.
int GarminFitWorkoutExporter::fitSport(WorkoutType type)
{
    switch (type) {
    case WorkoutType::run:
        return 1;
    case WorkoutType::bike:
    case WorkoutType::mtb:
        return 2;
    case WorkoutType::swim:
        return 5;
    case WorkoutType::walk:
        return 11;
    case WorkoutType::xcSki:
        return 12;
    case WorkoutType::rowing:
        return 15;
    case WorkoutType::strength:
    case WorkoutType::xTrain:
        return 10; // training
    case WorkoutType::other:
        return 0; // generic
    }
    return 0;
}

// Counts from the date and clock fields as they stand, with no time zone conversion, so the
// session keeps its wall-clock time. 1 January 1990 at 06:30 is one day after the start day and
// gives 86400 + 21600 + 1800 = 109800.
std::int64_t GarminFitWorkoutExporter::localFitSeconds(const common::DateTime &dateTime)
{
    static const qint64 fitEpochDay = QDate(1989, 12, 31).toJulianDay();
    const qint64 days = dateTime.date().toJulianDay() - fitEpochDay;
    return days * 86400 + dateTime.hour() * 3600 + dateTime.minute() * 60 + dateTime.second();
}

int GarminFitWorkoutExporter::_calculateValidSteps(const std::vector<WorkoutStepPtr> &steps)
{
    int count = 0;
    for (const auto &step : steps)
        count += countSteps(*step);
    return count;
}

fit::FitResult<fit::Bytes>
GarminFitWorkoutExporter::_createWorkoutFitFile(const PlannedTrainingSession &session,
                                                const TrainingSessionTemplate &source,
                                                std::int64_t nowMillis)
{
    return guarded([&](fit::FitFileBuilder &builder) {
        addHeader(builder,
                  session,
                  fitSport(source.workoutType),
                  _calculateValidSteps(source.structure),
                  source.title,
                  source.description,
                  nowMillis);
        // One index runs through all top-level steps and their nested ones, so the numbers have no
        // gaps and repeat messages can point back by index.
        int index = 0;
        for (const auto &step : source.structure)
            addWorkoutSteps(builder, *step, index);
    });
}

fit::FitResult<fit::Bytes>
GarminFitWorkoutExporter::_createBasicWorkoutFitFile(const PlannedTrainingSession &session,
                                                     const TrainingSessionTemplate *source,
                                                     std::int64_t nowMillis)
{
    return guarded([&](fit::FitFileBuilder &builder) {
        // The template's description comes first, then the session's notes, then this fixed text.
        // A template without a description still lets the notes through.
        QString description = QStringLiteral("Planned training session");
        if (source && source->description)
            description = *source->description;
        else if (session.notes)
            description = *session.notes;
        addHeader(builder,
                  session,
                  source ? fitSport(source->workoutType) : 0,
                  1,
                  source ? source->title : QStringLiteral("Planned Training Session"),
                  description,
                  nowMillis);
        auto step = WorkoutStepMessage::create();
        check(step.setMessageIndex(0));
        check(step.setWorkoutStepName(
            utf8(source ? source->title : QStringLiteral("Training Session"))));
        check(step.setDurationType(kDurationOpen));
        check(step.setDurationValue(0));
        check(step.setTargetType(kTargetOpen));
        check(step.setIntensity(2));
        addMessage(builder, std::move(step));
    });
}

QString GarminFitWorkoutExporter::_generateFileName(const PlannedTrainingSession &session,
                                                    const TrainingSessionTemplate &source)
{
    return namePrefix(session) + titlePart(source.title) + u"_workout.fit";
}

QString GarminFitWorkoutExporter::_generateBasicFileName(const PlannedTrainingSession &session,
                                                         const TrainingSessionTemplate *source)
{
    return namePrefix(session)
           + (source ? titlePart(source->title) : QStringLiteral("basic_workout"))
           + u"_workout.fit";
}

common::Result<std::map<QString, QString>, QString> GarminFitWorkoutExporter::exportPlannedSessions(
    const QString &folder,
    const std::vector<PlannedTrainingSession> &sessions,
    const std::vector<TrainingSessionTemplate> &templates)
{
    // This is the one failure that ends the whole export. mkpath also succeeds when the folder
    // already exists.
    if (!QDir().mkpath(folder))
        return common::Failure{u"Could not create the folder " + folder};
    std::map<QString, QString> written;
    for (const auto &session : sessions) {
        // The try block sits inside the loop so that one failing session does not stop the others.
        // Callers find out by its id missing from the result, which can even be empty.
        try {
            const TrainingSessionTemplate *source = templateOf(session, templates);
            const std::int64_t now = common::DateTime::now().millisecondsSinceEpoch();
            // Steps that write no message (empty repetitions only) would leave a workout
            // without steps, which devices refuse: such a template gets the basic file.
            const bool full = source != nullptr && _calculateValidSteps(source->structure) > 0;
            const auto bytes = full ? _createWorkoutFitFile(session, *source, now)
                                    : _createBasicWorkoutFitFile(session, source, now);
            // The Failure is turned back into an exception so that build errors and file errors
            // share the handler below.
            if (!bytes)
                throw std::runtime_error(bytes.error().toString());
            // The name depends on the same flag as the bytes. A template without writable steps
            // still lends its title, sport and description to the basic file.
            const QString name = full ? _generateFileName(session, *source)
                                      : _generateBasicFileName(session, source);
            const QString path = folder + QDir::separator() + name;
            writeFile(path, *bytes);
            // The path is recorded after the file has been committed, so an entry in the result
            // stands for a file that was written.
            written[session.id] = path;
        } catch (const std::exception &error) {
            const QString text = QString::fromUtf8(error.what());
            logging::getLogger().error(u"Failed to export session " + session.id + u": " + text,
                                       text);
        }
    }
    return written;
}

} // namespace tavrolo::planning
