/*
 * Turns a metric's key and value into display text, and field keys into readable labels. A stored
 * value first becomes a VariableValue; the key then selects a MetricFormat, and formattedByMetric
 * applies it. Its helpers return nullopt for a value that does not suit the format, and
 * attemptToFormatVariableData then falls back to the plain text of the value, so a mismatch still
 * shows something. formatMetricValue sits on top of that path and adds rounding and a unit for
 * numbers without a special format. Durations skip the key's format altogether.
 */
#include "ui_kit/kit_core/format_utils.h"

#include "common/date_format.h"
#include "common/number_format.h"
#include "core/metric_query/metric_value.h"
#include "core/metric_query/tavrolo_querable_metric.h"
#include "ui_kit/kit_core/data_formatters.h"
#include "ui_kit/kit_core/internal/metric_formats.h"
#include "ui_kit/kit_core/internal/number_text.h"

#include <QStringList>

#include <array>
#include <cmath>
#include <optional>
#include <string_view>

namespace tavrolo::kit_core {

namespace {

using internal::DurationFields;
using internal::MetricFormat;

constexpr double milesPerMetre = 0.000621371;
constexpr double feetPerMetre = 3.28084;
constexpr double kmhPerMetrePerSecond = 3.6;
constexpr double mphPerMetrePerSecond = 2.23694;
// The instants a date-time can hold: ±100 000 000 days around the epoch.
constexpr std::int64_t maxEpochMilliseconds = 8'640'000'000'000'000;
constexpr std::int64_t maxEpochSeconds = maxEpochMilliseconds / 1000;

// Joins several lambdas into one visitor for std::visit. The using declaration puts their call
// operators into one overload set; without it the call would be ambiguous between the base
// classes.
template<typename... Visitors>
struct Overloaded : Visitors...
{
    using Visitors::operator()...;
};

// The last resort for every kind of value. Null reads "null" here, while formatMetricValue returns
// an empty text for it before coming this far.
QString plainText(const VariableValue &value)
{
    return std::visit(
        Overloaded{
            [](std::monostate) { return QStringLiteral("null"); },
            [](bool flag) { return flag ? QStringLiteral("true") : QStringLiteral("false"); },
            [](std::int64_t number) { return QString::number(number); },
            [](double number) {
                return common::formatDoubleShortest(number,
                                                    common::ExponentForm::OutsidePlainRange);
            },
            [](const QString &text) { return text; },
            [](const common::DateTime &time) { return time.toString(); },
            [](common::Microseconds duration) { return prettyFormat(duration); },
        },
        value);
}

// Accepts integers and finite reals. Flags, texts, times, NaN and infinities give nullopt, so
// callers need no check of their own before calculating.
std::optional<double> finiteNumber(const VariableValue &value)
{
    if (const auto *integer = std::get_if<std::int64_t>(&value))
        return static_cast<double>(*integer);
    if (const auto *real = std::get_if<double>(&value); real && std::isfinite(*real))
        return *real;
    return std::nullopt;
}

std::optional<std::int64_t> truncatedToInteger(double value)
{
    // 2^63: the first real beyond the 64-bit integers.
    constexpr double integerLimit = 9223372036854775808.0;
    // The range is tested before the cast, because converting a real outside the integer's range
    // is undefined behaviour. -2^63 itself is refused too, although it would fit.
    if (!std::isfinite(value) || std::fabs(value) >= integerLimit)
        return std::nullopt;
    return static_cast<std::int64_t>(std::trunc(value));
}

std::optional<std::int64_t> wholeNumber(const VariableValue &value)
{
    if (const auto *integer = std::get_if<std::int64_t>(&value))
        return *integer;
    if (const auto *real = std::get_if<double>(&value))
        return truncatedToInteger(*real);
    return std::nullopt;
}

const common::DateFormat &timeOfDayFormat()
{
    static const common::DateFormat format(u"HH:mm");
    return format;
}

QString signText(bool negative)
{
    return negative ? QStringLiteral("-") : QString();
}

QString paddedFields(const DurationFields &fields)
{
    return signText(fields.negative) + internal::twoDigits(fields.hours) + u':'
           + internal::twoDigits(fields.minutes) + u':' + internal::twoDigits(fields.seconds);
}

// A duration value under any key: the hours unpadded, the sign before the whole text.
QString durationValueText(common::Microseconds duration)
{
    const DurationFields fields = internal::durationFields(duration);
    return signText(fields.negative) + QString::number(fields.hours) + u':'
           + internal::twoDigits(fields.minutes) + u':' + internal::twoDigits(fields.seconds);
}

QString hoursAndMinutes(std::int64_t wholeMinutes)
{
    // Negating in unsigned arithmetic gives the right magnitude even for the most negative
    // integer, where a signed negation would overflow. -90 becomes 90 and reads "-1h 30m".
    const std::uint64_t magnitude = wholeMinutes < 0 ? 0 - static_cast<std::uint64_t>(wholeMinutes)
                                                     : static_cast<std::uint64_t>(wholeMinutes);
    return signText(wholeMinutes < 0) + QString::number(magnitude / 60U) + QStringLiteral("h ")
           + QString::number(magnitude % 60U) + u'm';
}

std::optional<QString> distanceText(const VariableValue &value, bool imperial)
{
    const std::optional<double> metres = finiteNumber(value);
    if (!metres)
        return std::nullopt;
    if (!imperial)
        return formatDistance(*metres);
    // The unit follows from the unrounded miles: 5000 m is 3.107 miles and reads "3.1 mi", while
    // 1000 m is 0.621 miles and reads "3281 ft".
    if (const double miles = *metres * milesPerMetre; miles >= 1.0)
        return internal::fixedDecimals(miles, 1) + QStringLiteral(" mi");
    return internal::roundedWhole(*metres * feetPerMetre) + QStringLiteral(" ft");
}

std::optional<QString> speedText(const VariableValue &value, bool imperial)
{
    const std::optional<double> metresPerSecond = finiteNumber(value);
    if (!metresPerSecond)
        return std::nullopt;
    if (imperial)
        return internal::fixedDecimals(*metresPerSecond * mphPerMetrePerSecond, 1)
               + QStringLiteral(" mph");
    return internal::fixedDecimals(*metresPerSecond * kmhPerMetrePerSecond, 1)
           + QStringLiteral(" km/h");
}

std::optional<std::int64_t> epochMilliseconds(const VariableValue &value)
{
    // Text counts as a time only if all of it is a decimal integer. Other text gives nullopt and
    // is in the end shown unchanged.
    if (const auto *text = std::get_if<QString>(&value)) {
        bool ok = false;
        const qlonglong parsed = text->toLongLong(&ok, 10);
        return ok ? std::optional<std::int64_t>(parsed) : std::nullopt;
    }
    return wholeNumber(value);
}

std::optional<QString> timeOfDayText(const VariableValue &value)
{
    if (const auto *time = std::get_if<common::DateTime>(&value))
        return timeOfDayFormat().format(*time);
    const std::optional<std::int64_t> millis = epochMilliseconds(value);
    // The limits are checked before the date-time is made, so a number beyond them is shown as a
    // plain number instead of a time.
    if (!millis || *millis > maxEpochMilliseconds || *millis < -maxEpochMilliseconds)
        return std::nullopt;
    return timeOfDayFormat().format(common::DateTime::fromMillisecondsSinceEpoch(*millis));
}

// Hours after midnight: whole hours and the rounded minutes of the fraction (a Euclidean
// remainder, so -1.5 is -1 h and +30 min); minutes and seconds after midnight: whole units.
std::optional<std::int64_t> secondsAfterMidnight(const VariableValue &value, MetricFormat format)
{
    const std::optional<double> number = finiteNumber(value);
    const std::optional<std::int64_t> whole = wholeNumber(value);
    const std::int64_t unitSeconds = format == MetricFormat::HoursAfterMidnight     ? 3600
                                     : format == MetricFormat::MinutesAfterMidnight ? 60
                                                                                    : 1;
    // The limit is divided by the unit, so the multiplications below cannot overflow: for hours it
    // is 8 640 000 000 000 / 3600 = 2 400 000 000.
    const std::int64_t limit = maxEpochSeconds / unitSeconds;
    if (!number || !whole || *whole > limit || *whole < -limit)
        return std::nullopt;
    if (format != MetricFormat::HoursAfterMidnight)
        return *whole * unitSeconds;
    const double fraction = *number - std::floor(*number);
    // 7.75 gives 7 * 3600 + 45 * 60 seconds, which is 07:45. A fraction that rounds to 60 minutes
    // carries over by itself: 7.999 gives 28 800 seconds, which is 08:00.
    return *whole * 3600 + static_cast<std::int64_t>(std::round(fraction * 60.0)) * 60;
}

std::optional<QString> afterMidnightText(const VariableValue &value, MetricFormat format)
{
    const std::optional<std::int64_t> seconds = secondsAfterMidnight(value, format);
    if (!seconds)
        return std::nullopt;
    // The date only carries the time of day and is never printed, so values past a day wrap: 25
    // hours after midnight reads "01:00".
    const common::DateTime midnight = common::DateTime::local(2024, 1, 1);
    const common::DateTime time = common::DateTime::fromMillisecondsSinceEpoch(
        midnight.millisecondsSinceEpoch() + *seconds * 1000);
    return timeOfDayFormat().format(time);
}

// Returns nullopt when the value does not suit the format; the caller must then supply the text
// itself.
std::optional<QString>
formattedByMetric(MetricFormat format, const VariableValue &value, VariableFormatOptions options)
{
    switch (format) {
    case MetricFormat::Distance:
        return distanceText(value, options.useImperialUnits);
    case MetricFormat::TimeOfDay:
        return timeOfDayText(value);
    case MetricFormat::HoursAfterMidnight:
    case MetricFormat::MinutesAfterMidnight:
    case MetricFormat::SecondsAfterMidnight:
        return afterMidnightText(value, format);
    case MetricFormat::DurationOfSeconds: {
        const std::optional<std::int64_t> seconds = wholeNumber(value);
        return seconds ? std::optional(paddedFields(internal::wholeSecondsFields(*seconds)))
                       : std::nullopt;
    }
    case MetricFormat::HoursAndMinutesOfSeconds: {
        const std::optional<std::int64_t> seconds = wholeNumber(value);
        // The division drops the seconds towards zero before the sign is read, so -59 seconds give
        // "0h 0m" without a minus.
        return seconds ? std::optional(hoursAndMinutes(*seconds / 60)) : std::nullopt;
    }
    case MetricFormat::HoursAndMinutesOfMinutes: {
        const std::optional<std::int64_t> minutes = wholeNumber(value);
        return minutes ? std::optional(hoursAndMinutes(*minutes)) : std::nullopt;
    }
    case MetricFormat::Speed:
        return speedText(value, options.useImperialUnits);
    case MetricFormat::Plain:
        break;
    }
    // Only the plain format gets here, since the other cases return. A real 5.0 reads "5.00",
    // while an integer 5 gives nullopt and stays "5".
    if (const auto *real = std::get_if<double>(&value))
        return internal::fixedDecimals(*real, 2);
    return std::nullopt;
}

// These entries must be lower case, because humanizeFieldKey lowers a word before it looks it up
// here.
constexpr std::array<std::u16string_view, 8> capitalisedWords{
    u"hr", u"hrv", u"rhr", u"tsb", u"ctl", u"atl", u"rpe", u"id"};

bool isCapitalisedWord(QStringView word)
{
    const std::u16string_view view(word.utf16(), static_cast<std::size_t>(word.size()));
    return std::find(capitalisedWords.begin(), capitalisedWords.end(), view)
           != capitalisedWords.end();
}

bool isLowerOrDigit(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

// "avgHeartRate" → "avg Heart Rate", " hr__max-x" → "hr max x": the words, one blank apart.
QString separatedWords(const QString &key)
{
    QString spaced;
    spaced.reserve(key.size() + 8);
    for (qsizetype i = 0; i < key.size(); ++i) {
        const QChar c = key[i];
        if (c == u'_' || c == u'-') {
            // A run of separators gives one blank, written at its first character.
            if (i == 0 || (key[i - 1] != u'_' && key[i - 1] != u'-'))
                spaced += u' ';
            continue;
        }
        // A blank goes in only where a capital follows a lower-case letter or a digit, so a run of
        // capitals stays one word: "avgHRMax" becomes "avg HRMax".
        if (c >= u'A' && c <= u'Z' && i > 0 && isLowerOrDigit(key[i - 1]))
            spaced += u' ';
        spaced += c;
    }
    return spaced.simplified();
}

} // namespace

VariableValue variableValueOf(const metric_query::Value &value)
{
    using Kind = metric_query::Value::Kind;
    switch (value.kind()) {
    case Kind::Null:
        return {};
    case Kind::Bool:
        return value.toBool();
    case Kind::Int:
        return value.toInt();
    case Kind::Double:
        return value.toDouble();
    case Kind::Text:
        return value.toText();
    case Kind::DateTime:
        return value.toDateTime();
    case Kind::List:
    case Kind::Map:
        break;
    }
    // Lists and maps have no form of their own in VariableValue and go on as text.
    return metric_query::textForm(value);
}

QString attemptToFormatVariableData(QStringView key,
                                    const VariableValue &value,
                                    VariableFormatOptions options)
{
    // Tested before the key is looked at, so a duration reads the same under a distance key as
    // under any other.
    if (const auto *duration = std::get_if<common::Microseconds>(&value))
        return durationValueText(*duration);
    const MetricFormat format = internal::formatOfMetric(internal::metricNameOfKey(key));
    if (std::optional<QString> text = formattedByMetric(format, value, options))
        return *std::move(text);
    return plainText(value);
}

QString
formatMetricValue(QStringView key, const VariableValue &value, VariableFormatOptions options)
{
    if (std::holds_alternative<std::monostate>(value))
        return {};
    const MetricFormat format = internal::formatOfMetric(internal::metricNameOfKey(key));
    // Leaves only plain-format values that are not durations for the rounding and the unit below.
    if (format != MetricFormat::Plain || std::holds_alternative<common::Microseconds>(value))
        return attemptToFormatVariableData(key, value, options);
    const std::optional<double> number = finiteNumber(value);
    if (!number)
        return plainText(value);
    // Whole numbers show no decimals, others two below a magnitude of 10 and one from there on:
    // 7.0 gives "7", 7.256 gives "7.26" and 72.56 gives "72.6".
    const QString digits = *number == std::round(*number)
                               ? internal::roundedWhole(*number)
                               : internal::fixedDecimals(*number, std::fabs(*number) < 10 ? 2 : 1);
    const QString unit = metric_query::metricUnitSymbol(
        metric_query::metricUnitFor(key.toString(), metric_query::MetricKind::Measure));
    return unit.isEmpty() ? digits : digits + u' ' + unit;
}

QString printDuration(common::Microseconds duration)
{
    // The sign stands before hours padded to two digits, so minus 1 h 5 min 9 s reads "-01:05:09",
    // where prettyFormat gives "-1:05:09".
    return paddedFields(internal::durationFields(duration));
}

QString prettyFormat(common::Microseconds duration)
{
    // Eight is the length of "01:05:09", so "1:05:09" gets one zero. A negative text already has
    // eight characters or more, so no zero lands before its minus.
    return durationValueText(duration).rightJustified(8, u'0');
}

QString humanizeFieldKey(const QString &key)
{
    const QString spaced = separatedWords(key);
    // A key of separators alone, such as "__", or an empty one comes back as it is. This also
    // guarantees a first character for label[0] below.
    if (spaced.isEmpty())
        return key;
    QStringList words = spaced.split(QChar(u' '), Qt::SkipEmptyParts);
    for (QString &word : words) {
        word = word.toLower();
        if (isCapitalisedWord(word))
            word = word.toUpper();
    }
    QString label = words.join(u' ');
    // Only the first letter of the whole label is raised: "restingHr" becomes "Resting HR" and
    // "avgHeartRate" becomes "Avg heart rate".
    label[0] = label[0].toUpper();
    return label;
}

QString getVariableFieldName(QStringView key)
{
    const QList<QStringView> parts = key.split(u'.');
    // Takes the last of one or two parts, else the third, so parts after the third are ignored.
    // "garmin.training.distance" gives "Distance". The split returns at least one part even for an
    // empty key, so the index is in range.
    const qsizetype index = parts.size() == 1 ? 0 : parts.size() == 2 ? 1 : 2;
    return humanizeFieldKey(parts[index].toString());
}

} // namespace tavrolo::kit_core
