/*
 * Reads loosely formed stored values: durations, the last part of a dotted name, ids of data
 * points and dates. The functions hold no state and share helpers that scan digits, clamp overflow
 * and write JSON values as text. A duration counts zero for each part it does not find, a point
 * without an id yields none, and a date fails only when its text cannot be read or its instant is
 * out of range.
 */
#include "common/parsing.h"

#include "common/json_member.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace tavrolo::common {

namespace {
using std::chrono::milliseconds;

constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();
// The range of instants the stored values may name: ±100 000 000 days around the epoch.
constexpr std::int64_t maxEpochMilliseconds = 8'640'000'000'000'000;

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

qsizetype digitsEnd(QStringView text, qsizetype from)
{
    while (from < text.size() && isDigit(text[from])) {
        ++from;
    }
    return from;
}

// The first run of digits directly followed by unit (what /(\d+)H/ finds), saturated.
std::int64_t wholeNumberBefore(QStringView text, QChar unit)
{
    for (qsizetype start = 0; start < text.size(); ++start) {
        // Only the start of a run is tried. In "1H30M" with unit M, the run "1" is followed by H
        // and passed over, then "30" matches and gives 30.
        if (!isDigit(text[start]) || (start > 0 && isDigit(text[start - 1]))) {
            continue;
        }
        const qsizetype end = digitsEnd(text, start);
        if (end < text.size() && text[end] == unit) {
            std::int64_t value = 0;
            for (qsizetype i = start; i < end; ++i) {
                const int digit = text[i].unicode() - u'0';
                // Tests before multiplying, as signed overflow is undefined: value * 10 + digit
                // fits exactly when value is at most (int64Max - digit) / 10.
                if (value > (int64Max - digit) / 10) {
                    return int64Max;
                }
                value = value * 10 + digit;
            }
            return value;
        }
    }
    return 0;
}

// The first match of /(\d+\.?\d*)S/ as a real number of seconds.
double secondsBeforeS(QStringView text)
{
    for (qsizetype start = 0; start < text.size(); ++start) {
        if (!isDigit(text[start]) || (start > 0 && isDigit(text[start - 1]))) {
            continue;
        }
        qsizetype end = digitsEnd(text, start);
        if (end < text.size() && text[end] == u'.') {
            end = digitsEnd(text, end + 1);
        }
        if (end < text.size() && text[end] == u'S') {
            const QByteArray number = text.mid(start, end - start).toLatin1();
            double value = 0;
            const auto result =
                std::from_chars(number.constData(), number.constData() + number.size(), value);
            // Only digits reach here, so out of range means too large.
            return result.ec == std::errc::result_out_of_range
                       ? std::numeric_limits<double>::infinity()
                       : value;
        }
    }
    return 0;
}

// Clamps to the maximum whatever the signs, so the factors must not be negative; the scans above
// yield zero or more.
std::int64_t saturatingMultiply(std::int64_t value, std::int64_t factor)
{
    std::int64_t result = 0;
    return __builtin_mul_overflow(value, factor, &result) ? int64Max : result;
}

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b)
{
    std::int64_t result = 0;
    return __builtin_add_overflow(a, b, &result) ? int64Max : result;
}

QString jsonTextForm(const nlohmann::ordered_json &value)
{
    if (value.is_string()) {
        return QString::fromStdString(value.get<std::string>());
    }
    if (value.is_number_float()) {
        // Reals keep a fractional part in their text form ("5.0"), as stored ids were written.
        const double number = value.get<double>();
        QString text = QString::number(number, 'g', QLocale::FloatingPointShortest);
        if (std::isfinite(number) && !text.contains(u'.') && !text.contains(u'e')) {
            text += QStringLiteral(".0");
        }
        return text;
    }
    return QString::fromStdString(value.dump());
}

// Integers as the platform reads them: optional sign, decimal digits or "0x" hex digits,
// surrounding blanks ignored.
std::optional<std::int64_t> parseWholeNumber(QStringView text)
{
    const QString trimmed = text.trimmed().toString();
    bool ok = false;
    QStringView digits = trimmed;
    const bool negative = digits.startsWith(u'-');
    if (negative || digits.startsWith(u'+')) {
        digits = digits.mid(1);
    }
    if (digits.startsWith(u"0x", Qt::CaseInsensitive)) {
        const qint64 value = digits.mid(2).toLongLong(&ok, 16);
        // toLongLong takes a sign of its own, so "0x-5" has to be refused here; "-0x10" gives -16.
        if (!ok || digits.size() == 2 || digits[2] == u'+' || digits[2] == u'-') {
            return std::nullopt;
        }
        return negative ? -value : value;
    }
    if (digits.isEmpty() || !isDigit(digits.front())) {
        return std::nullopt;
    }
    // Reads `trimmed`, sign included, because the smallest value -9223372036854775808 has no
    // positive counterpart that fits.
    const qint64 value = trimmed.toLongLong(&ok, 10);
    return ok ? std::optional<std::int64_t>(value) : std::nullopt;
}

common::Result<DateTime, QString> fromEpochMilliseconds(std::int64_t millis)
{
    if (millis > maxEpochMilliseconds || millis < -maxEpochMilliseconds) {
        return common::Failure{QStringLiteral("Date value out of range: ")
                               + QString::number(millis)};
    }
    return DateTime::fromMillisecondsSinceEpoch(millis);
}
} // namespace

// Adds hours, minutes and seconds in whatever order they stand: "PT1H30M5.5S" gives 3600000 +
// 1800000 + 5500 = 5405500 ms. Text with none of the three gives zero, and a leading minus negates
// the whole.
milliseconds parseDuration(QStringView text)
{
    if (text.isEmpty()) {
        return milliseconds(0);
    }
    const bool negative = text.startsWith(u'-');
    QString rest = (negative ? text.mid(1) : text).toString();
    if (const qsizetype pt = rest.indexOf(u"PT"); pt >= 0) {
        rest.remove(pt, 2);
    }

    const std::int64_t hours = wholeNumberBefore(rest, u'H');
    const std::int64_t minutes = wholeNumberBefore(rest, u'M');
    const double secondMillis = std::round(secondsBeforeS(rest) * 1000.0);
    // Converting a double beyond the int64 range, infinity included, is undefined, so it is
    // clamped from just below that range on.
    const std::int64_t fromSeconds = secondMillis >= 9.2e18 ? int64Max : std::int64_t(secondMillis);
    const std::int64_t total = saturatingAdd(
        saturatingAdd(saturatingMultiply(hours, 3'600'000), saturatingMultiply(minutes, 60'000)),
        fromSeconds);
    // `total` is never negative, so negating it cannot overflow even at the clamp.
    return milliseconds(negative ? -total : total);
}

QString getVariableFieldName(QStringView variable)
{
    const qsizetype dot = variable.lastIndexOf(u'.');
    return (dot < 0 ? variable : variable.mid(dot + 1)).toString();
}

std::optional<QString> getIdFromDataPoint(const nlohmann::ordered_json &map)
{
    if (!map.is_object()) {
        return std::nullopt;
    }
    if (const auto *id = common::presentJsonMember(map, "id")) {
        return jsonTextForm(*id);
    }
    // ordered_json walks its members in insertion order, so the first key containing "id" in any
    // letter case decides. If its value is null the search ends: {"userId": null, "rideId": 5}
    // gives none.
    for (const auto &[key, value] : map.items()) {
        if (!QString::fromStdString(key).toLower().contains(QStringLiteral("id"))) {
            continue;
        }
        if (value.is_null()) {
            return std::nullopt;
        }
        return jsonTextForm(value);
    }
    return std::nullopt;
}

common::Result<DateTime, QString> attemptToParseDateValue(const nlohmann::ordered_json &value)
{
    if (value.is_string()) {
        const QString text = QString::fromStdString(value.get<std::string>());
        // Numbers come before date text, so "2024" means 2024 ms after the epoch, not a year. A
        // number too big for int64 goes on to tryParse.
        if (const auto millis = parseWholeNumber(text)) {
            return fromEpochMilliseconds(*millis);
        }
        if (const auto parsed = DateTime::tryParse(text)) {
            return *parsed;
        }
        return common::Failure{QStringLiteral("Invalid date format: ") + text.left(100)};
    }
    if (value.is_number_integer()) {
        // An unsigned value past the int64 range would wrap to a negative one:
        // 18446744073709551615 would become -1, an instant within range. The clamp makes it fail
        // the range check.
        if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t(int64Max)) {
            return fromEpochMilliseconds(int64Max);
        }
        return fromEpochMilliseconds(value.get<std::int64_t>());
    }
    // Null, booleans, reals, lists and maps are not read as dates and give the current time rather
    // than a failure.
    return DateTime::now();
}

} // namespace tavrolo::common
