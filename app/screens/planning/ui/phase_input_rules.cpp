/*
 * Turns the texts, times and choices of a phase's inputs into stored targets and repeat
 * conditions, and stored values back into text. Reading typed numbers goes through one strict
 * parser that yields no value for unusable text, and each builder decides what that absence means.
 * Paces are stored in seconds per kilometre and converted only at the edge, so the two conversions
 * must stay exact inverses. The functions keep no state between calls; what depends on the athlete
 * comes in as an argument.
 */
#include "screens/planning/ui/phase_input_rules.h"

#include "common/number_format.h"

#include <algorithm>
#include <cmath>

namespace tavrolo::planning {

namespace {

constexpr double metresPerMile = 1609.344;

// With one bound given, that bound is the result; with none, the result is empty, so callers that
// dereference it first make sure that a bound exists.
std::optional<double> mean(std::optional<double> min, std::optional<double> max)
{
    if (min && max)
        return (*min + *max) / 2;
    return min ? min : max;
}

// A number as a person reads it: 85, 85.5.
QString shortNumber(double value)
{
    return QString::number(value, 'g', 10);
}

} // namespace

QString lengthUnitText(LengthUnit unit)
{
    // No default branch, so a compiler that checks enum switches can point out a unit added later;
    // a value outside the enum gives an empty string.
    switch (unit) {
    case LengthUnit::second:
        return QStringLiteral("sec");
    case LengthUnit::meter:
        return QStringLiteral("m");
    case LengthUnit::mile:
        return QStringLiteral("mi");
    case LengthUnit::kilometer:
        return QStringLiteral("km");
    case LengthUnit::yard:
        return QStringLiteral("yd");
    case LengthUnit::repetition:
        return QStringLiteral("reps");
    }
    return {};
}

QString paceUnitText(settings::SpeedUnit unit)
{
    return unit == settings::SpeedUnit::miles ? QStringLiteral("min/mi") : QStringLiteral("min/km");
}

std::vector<LengthUnit> availableDistanceUnits(settings::SpeedUnit unit)
{
    // Every setting other than meters gets the yard and mile pair, smaller unit first.
    if (unit == settings::SpeedUnit::meters)
        return {LengthUnit::meter, LengthUnit::kilometer};
    return {LengthUnit::yard, LengthUnit::mile};
}

// Splits decimal minutes into minutes and rounded seconds: 4.5 gives 4:30, and 5.05 gives 5:03
// because seconds are padded to two digits.
QString formatPace(double decimalMinutes)
{
    auto minutes = static_cast<long long>(std::floor(decimalMinutes));
    auto seconds = static_cast<long long>(std::round((decimalMinutes - minutes) * 60));
    // 4.999 would otherwise read 4:60.
    if (seconds >= 60) {
        minutes += 1;
        seconds -= 60;
    }
    return QString::number(minutes) + u':' + QStringLiteral("%1").arg(seconds, 2, 10, QChar(u'0'));
}

int secondsOfTime(const QTime &time)
{
    // An invalid QTime reports -1 for each part, which would add up to -3661 instead of zero.
    if (!time.isValid())
        return 0;
    return time.hour() * 3600 + time.minute() * 60 + time.second();
}

QTime timeOfSeconds(double seconds)
{
    // Must precede the cast below, since converting NaN to an integer is undefined; infinity also
    // ends up as 0:00:00 instead of being clamped.
    if (!std::isfinite(seconds))
        return QTime(0, 0, 0);
    // Fractions are cut off, negatives become zero and anything past a day stops at 86399, or
    // 23:59:59, so QTime always gets valid parts. For example, 3725.9 becomes 3725 and then
    // 1:02:05.
    const auto whole = static_cast<long long>(std::clamp(std::trunc(seconds), 0.0, 86399.0));
    return QTime(static_cast<int>(whole / 3600),
                 static_cast<int>(whole % 3600 / 60),
                 static_cast<int>(whole % 60));
}

std::optional<double> readDecimal(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString decimalText(double value)
{
    return common::formatDoubleShortest(value);
}

QString heartRateZoneOptionText(const settings::HeartRateZone &zone)
{
    return zone.name + QStringLiteral(" (") + QString::number(zone.lowerBound) + u'-'
           + QString::number(zone.upperBound) + QStringLiteral(" bpm)");
}

// The upper bound is printed first: bounds of 5.5 (lower) and 5.0 (upper) read 5:00-5:30. Building
// a pace zone target uses the same order.
QString paceZoneOptionText(const settings::PaceZone &zone, settings::SpeedUnit unit)
{
    return zone.name + QStringLiteral(" (") + formatPace(zone.upperBound) + u'-'
           + formatPace(zone.lowerBound) + u' ' + paceUnitText(unit) + u')';
}

// The order here is the order of the returned list. RPE is left out, although it has a text below,
// because the target builder makes no target from it. The list is built once and stays valid for
// the life of the program, so callers may keep the reference.
const std::vector<IntensityUnit> &offeredTargetTypes()
{
    static const std::vector<IntensityUnit> types{IntensityUnit::none,
                                                  IntensityUnit::heartRateZone,
                                                  IntensityUnit::heartRate,
                                                  IntensityUnit::percentOfThresholdHr,
                                                  IntensityUnit::paceZone,
                                                  IntensityUnit::pace,
                                                  IntensityUnit::power};
    return types;
}

QString targetTypeText(IntensityUnit unit)
{
    switch (unit) {
    case IntensityUnit::none:
        return QStringLiteral("No Target");
    case IntensityUnit::heartRateZone:
        return QStringLiteral("Heart Rate Zone");
    case IntensityUnit::heartRate:
        return QStringLiteral("Heart Rate BPM");
    case IntensityUnit::percentOfThresholdHr:
        return QStringLiteral("Percent of Threshold HR");
    case IntensityUnit::paceZone:
        return QStringLiteral("Pace Zone");
    case IntensityUnit::pace:
        return QStringLiteral("Pace");
    case IntensityUnit::power:
        return QStringLiteral("Power");
    case IntensityUnit::rpe:
        return QStringLiteral("RPE");
    }
    return {};
}

QString intensityClassText(IntensityClass intensityClass)
{
    switch (intensityClass) {
    case IntensityClass::warmUp:
        return QStringLiteral("Warm Up");
    case IntensityClass::active:
        return QStringLiteral("Active");
    case IntensityClass::rest:
        return QStringLiteral("Rest");
    case IntensityClass::coolDown:
        return QStringLiteral("Cool Down");
    }
    return {};
}

QString durationTypeText(DurationType type)
{
    return type == DurationType::time ? QStringLiteral("Time") : QStringLiteral("Distance");
}

// The unit texts must agree with the scaling in buildRepeatCondition and repeatValueText: "min"
// and "km" are what the user types, not what is stored.
RepeatConditionTexts repeatConditionTexts(RepeatConditionType type)
{
    switch (type) {
    case RepeatConditionType::stepCount:
        return {QStringLiteral("Repeat Count"), QStringLiteral("Count"), QStringLiteral("times")};
    case RepeatConditionType::time:
        return {QStringLiteral("Until Time"), QStringLiteral("Minutes"), QStringLiteral("min")};
    case RepeatConditionType::distance:
        return {QStringLiteral("Until Distance"), QStringLiteral("Distance"), QStringLiteral("km")};
    case RepeatConditionType::calories:
        return {
            QStringLiteral("Until Calories"), QStringLiteral("Calories"), QStringLiteral("cal")};
    case RepeatConditionType::heartRateBelow:
        return {
            QStringLiteral("Until HR Below"), QStringLiteral("HR (BPM)"), QStringLiteral("bpm")};
    }
    return {};
}

RepeatCondition buildRepeatCondition(RepeatConditionType type, const QString &text)
{
    // Empty or unreadable text counts as 3 for every type, so a condition always results; with
    // time chosen that means 3 minutes, stored as 180.
    const double n = readDecimal(text).value_or(3.0);
    switch (type) {
    case RepeatConditionType::stepCount:
        return RepeatCondition::stepCount(n);
    case RepeatConditionType::time:
        return RepeatCondition::time(n * 60);
    case RepeatConditionType::distance:
        return RepeatCondition::distance(n * 1000);
    case RepeatConditionType::calories:
        return RepeatCondition::calories(n);
    case RepeatConditionType::heartRateBelow:
        return RepeatCondition::heartRateBelow(n);
    }
    return RepeatCondition::stepCount(n);
}

// The inverse of buildRepeatCondition: a stored distance of 5000 shows as 5 and a stored time of
// 180 as 3. A missing condition shows the same 3 that an empty input is built into.
QString repeatValueText(const std::optional<RepeatCondition> &condition)
{
    if (!condition)
        return QStringLiteral("3");
    switch (condition->type) {
    case RepeatConditionType::time:
        return decimalText(condition->value / 60);
    case RepeatConditionType::distance:
        return decimalText(condition->value / 1000);
    default:
        return decimalText(condition->value);
    }
}

double paceToShownUnit(double secondsPerKilometre, settings::SpeedUnit unit)
{
    if (unit != settings::SpeedUnit::miles)
        return secondsPerKilometre;
    return secondsPerKilometre * metresPerMile / 1000.0;
}

// Undoes paceToShownUnit: 480 seconds per mile become about 298.3 per kilometre.
double paceFromShownUnit(double shownSeconds, settings::SpeedUnit unit)
{
    if (unit != settings::SpeedUnit::miles)
        return shownSeconds;
    return shownSeconds * 1000.0 / metresPerMile;
}

// Gives no target when the inputs the chosen type needs are missing. Note the parameter order: the
// maximum text comes before the minimum text, and both are strings, so a swapped call still
// compiles.
std::optional<IntensityTarget>
IntensityTargetBuilder::buildTarget(const settings::AthleteSettings &settings,
                                    std::optional<int> selectedHeartRateZone,
                                    std::optional<int> selectedPaceZone,
                                    const QString &maxText,
                                    const QString &minText,
                                    IntensityUnit targetType)
{
    const std::optional<double> min = readDecimal(minText);
    const std::optional<double> max = readDecimal(maxText);
    switch (targetType) {
    case IntensityUnit::heartRate:
    case IntensityUnit::power: {
        // One bound is enough and becomes the value too: a minimum of 150 alone gives value 150
        // and no maximum, while 150 and 160 give value 155. This test also makes the dereference
        // of the mean valid.
        if (!min && !max)
            return std::nullopt;
        return IntensityTarget{targetType, *mean(min, max), min, max};
    }
    case IntensityUnit::pace: {
        if (!min && !max)
            return std::nullopt;
        const auto toStored = [&](std::optional<double> value) -> std::optional<double> {
            if (!value)
                return std::nullopt;
            return paceFromShownUnit(*value, settings.speedUnit);
        };
        // The texts hold seconds in the shown unit. Scaling is linear, so averaging before
        // converting gives the same middle as averaging the stored bounds, apart from
        // floating-point rounding.
        return IntensityTarget{targetType, *toStored(mean(min, max)), toStored(min), toStored(max)};
    }
    case IntensityUnit::heartRateZone: {
        const auto &zones = settings.heartRateZones;
        // The index must fit the zones in the settings passed in; one beyond the end gives no
        // target instead of reading outside the list.
        if (!selectedHeartRateZone || *selectedHeartRateZone < 0
            || *selectedHeartRateZone >= static_cast<int>(zones.size()))
            return std::nullopt;
        const auto &zone = zones[static_cast<std::size_t>(*selectedHeartRateZone)];
        // The value is the zone's zero-based position, while the bounds are copied from the zone,
        // so later changes to the settings do not alter a target already built.
        return IntensityTarget{targetType,
                               static_cast<double>(*selectedHeartRateZone),
                               static_cast<double>(zone.lowerBound),
                               static_cast<double>(zone.upperBound)};
    }
    case IntensityUnit::paceZone: {
        const auto &zones = settings.paceZones;
        if (!selectedPaceZone || *selectedPaceZone < 0
            || *selectedPaceZone >= static_cast<int>(zones.size()))
            return std::nullopt;
        const auto &zone = zones[static_cast<std::size_t>(*selectedPaceZone)];
        // The upper bound goes into the minimum place and the lower bound into the maximum, the
        // reverse of the heart rate case.
        return IntensityTarget{
            targetType, static_cast<double>(*selectedPaceZone), zone.upperBound, zone.lowerBound};
    }
    case IntensityUnit::percentOfThresholdHr: {
        if (!min && !max)
            return std::nullopt;
        // Without a threshold heart rate, 85 percent of the maximum stands in, rounded to a whole
        // beat: a maximum of 200 gives 170.
        const double threshold =
            settings.lthr ? static_cast<double>(*settings.lthr)
                          : std::round(static_cast<double>(settings.maxHeartRate) * 0.85);
        const auto bpm = [&](std::optional<double> percent) -> std::optional<double> {
            if (!percent)
                return std::nullopt;
            return std::round(threshold * *percent / 100);
        };
        // The value stays a percentage while the bounds are in beats per minute. With a threshold
        // of 170, typing 80 and 90 gives value 85 and bounds 136 and 153, the mix that
        // keptTargetText prints.
        return IntensityTarget{targetType, *mean(min, max), bpm(min), bpm(max)};
    }
    case IntensityUnit::rpe:
    case IntensityUnit::none:
        return std::nullopt;
    }
    return std::nullopt;
}

// Any unit other than RPE is worded as a percentage of threshold, so callers should pass only
// those two kinds. Value 85 with bounds 136 and 153 reads "85 % of threshold HR (136-153 bpm)".
QString keptTargetText(const IntensityTarget &target)
{
    if (target.unit == IntensityUnit::rpe)
        return QStringLiteral("RPE ") + shortNumber(target.value);
    QString text = shortNumber(target.value) + QStringLiteral(" % of threshold HR");
    if (target.minValue || target.maxValue) {
        const QString low = target.minValue ? shortNumber(*target.minValue) : QString();
        const QString high = target.maxValue ? shortNumber(*target.maxValue) : QString();
        // With a single bound the other string is empty, so joining them prints that bound without
        // a dash.
        text += QStringLiteral(" (")
                + (target.minValue && target.maxValue ? QString(low + u'-' + high)
                                                      : QString(low + high))
                + QStringLiteral(" bpm)");
    }
    return text;
}

std::vector<QLineF> treeLineSegments(int depth, bool isLast, QSizeF column)
{
    if (depth <= 0)
        return {};
    const double w = column.width();
    const double h = column.height();
    // The item's own vertical line sits 12 from the right edge. In a column 24 wide per level it
    // falls on the same grid as the ancestor lines: at depth 3 and width 72 it is at 60, the
    // others at 12 and 36.
    const double x = w - 12;
    std::vector<QLineF> lines;
    // The last item's line stops halfway, where the branch to the right starts, which forms a
    // corner; otherwise it runs on to meet the next row.
    lines.emplace_back(QPointF(x, 0), QPointF(x, isLast ? h / 2 : h));
    lines.emplace_back(QPointF(x, h / 2), QPointF(w, h / 2));
    // Ancestor lines run the full height at each outer level, whatever isLast says, and depth 1
    // has none.
    for (int i = 1; i < depth; ++i)
        lines.emplace_back(QPointF(24.0 * i - 12, 0), QPointF(24.0 * i - 12, h));
    return lines;
}

} // namespace tavrolo::planning
