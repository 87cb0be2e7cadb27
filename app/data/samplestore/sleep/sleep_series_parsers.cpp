/*
 * Reads the providers' series texts into ColumnValues, a map from UTC instant in microseconds to a
 * number. Oura's texts give the time by position, Garmin's by JSON keys that are offsets or epoch
 * times, and Polar's by epoch milliseconds in a list or an object. Empty text adds nothing, and a
 * second value for the same instant replaces the first. Errors go through fail, which throws
 * midway, so a series may then be partly filled and the caller has to discard it. Phases stay
 * numeric codes here.
 */
#include "data/samplestore/sleep/sleep_series_parsers.h"

#include "data/samplestore/json_object_entries.h"
#include "data/samplestore/sample_time.h"
#include "data/samplestore/series_text.h"
#include "data/samplestore/sleep/sleep_sample_types.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <utility>
#include <vector>

namespace tavrolo::samplestore::sleep_parsers {

namespace {

using common::DateTime;
using Json = nlohmann::ordered_json;
using Entries = std::vector<std::pair<QString, Json>>;

// Keys below this are seconds from the start, keys from it on are epoch milliseconds. As
// milliseconds it falls in March 1973, so later epoch times land on the right side.
constexpr std::int64_t epochMillisThreshold = 100'000'000'000;

// Being noreturn, it lets callers dereference an optional right after the check that calls it.
[[noreturn]] void fail(const QString &message)
{
    throw SleepSamplesFormatException(message);
}

/// The instant `offsetSeconds` after start, rounded to whole seconds (halves away from zero).
std::optional<std::int64_t> instantAfter(const DateTime &start, double offsetSeconds)
{
    // No value here means the offset has no microsecond form; the caller decides on the error
    // text.
    const auto offset = secondsToMicros(std::round(offsetSeconds));
    if (!offset) {
        return std::nullopt;
    }
    return start.microsecondsSinceEpoch() + *offset;
}

Entries decodeSeriesMap(const QString &text, const QString &label)
{
    // Both spellings of "no samples" skip the decoder, which would reject an empty text as not
    // being JSON.
    if (text.isEmpty() || text == u"{}") {
        return {};
    }
    auto decoded = decodeJsonObjectEntries(text.toStdString());
    if (!decoded) {
        // Text that is not JSON and JSON that is not an object, such as [1,2], get different
        // messages.
        if (decoded.error().kind == JsonObjectError::Kind::NotJson) {
            fail(QStringLiteral("Invalid ") + label + QStringLiteral(" payload: ")
                 + decoded.error().message);
        }
        fail(label + QStringLiteral(" payload must be an object"));
    }
    Entries entries;
    entries.reserve(decoded->size());
    for (auto &[key, value] : *decoded) {
        entries.emplace_back(QString::fromStdString(key), std::move(value));
    }
    return entries;
}

// With key "90" the result is start plus 90 seconds; key "1700000090000" is that instant itself
// and start is ignored.
std::int64_t garminInstant(const QString &key, const DateTime &start)
{
    const auto value = parseSeriesInteger(key);
    if (!value) {
        fail(QStringLiteral("Invalid Garmin timestamp: ") + key);
    }
    const auto micros = *value < epochMillisThreshold ? secondsToMicros(static_cast<double>(*value))
                                                      : millisToMicros(*value);
    // The key was an integer but is too large to express in microseconds; it is reported like an
    // unreadable one.
    if (!micros) {
        fail(QStringLiteral("Invalid Garmin timestamp: ") + key);
    }
    return *value < epochMillisThreshold ? start.microsecondsSinceEpoch() + *micros : *micros;
}

/// A JSON number truncated toward zero, or a text that is an integer.
std::optional<double> integerValue(const Json &value)
{
    // Tested before is_number, which is also true for integers; only fractions need truncating, so
    // 61.9 becomes 61 and -1.5 becomes -1.
    if (value.is_number_integer()) {
        return static_cast<double>(value.get<std::int64_t>());
    }
    if (value.is_number()) {
        return std::trunc(value.get<double>());
    }
    if (const auto parsed = parseSeriesInteger(jsonValueText(value))) {
        return static_cast<double>(*parsed);
    }
    return std::nullopt;
}

/// A JSON number, or a text that is a real number.
std::optional<double> realValue(const Json &value)
{
    if (value.is_number()) {
        return value.get<double>();
    }
    return parseSeriesReal(jsonValueText(value));
}

// Accepts a number or a phase name. 2.7 is truncated to 2; 4 is out of range, matches no name
// either and gives no value.
std::optional<int> garminPhase(const Json &value)
{
    if (value.is_number()) {
        const double truncated = std::trunc(value.get<double>());
        if (truncated >= 0 && truncated <= 3) {
            return static_cast<int>(truncated);
        }
    }
    const QString name = jsonValueText(value).toLower();
    // The position is the code, so the order must agree with garminPolarPhases: "Deep" gives 2,
    // which is read back as deep.
    constexpr std::array<const char16_t *, 4> names = {u"awake", u"light", u"deep", u"rem"};
    for (std::size_t code = 0; code < names.size(); ++code) {
        if (name == QStringView(names[code])) {
            return static_cast<int>(code);
        }
    }
    return std::nullopt;
}

std::int64_t polarInstant(QStringView text, const QString &label)
{
    const auto millis = parseSeriesInteger(text);
    // An unreadable number and one too large for microseconds both end up empty and share the
    // error below.
    const auto micros = millis ? millisToMicros(*millis) : std::nullopt;
    if (!micros) {
        fail(QStringLiteral("Invalid ") + label + QStringLiteral(" timestamp: ") + text.toString());
    }
    return *micros;
}

enum class ValueKind { Integer, Real };

// Handles both Polar forms; the label appears only in error messages.
void parseTimestampSeries(const QString &text,
                          const QString &label,
                          ValueKind kind,
                          ColumnValues &series)
{
    if (text.isEmpty() || text == u"{}") {
        return;
    }
    // Ends in fail and so does not return, which is why number can be dereferenced after it.
    const auto invalidValue = [&label](const QString &value) {
        fail(QStringLiteral("Invalid ") + label + QStringLiteral(" value: ") + value);
    };
    // The first character that is not a space decides the form: an opening brace means an object,
    // anything else a list.
    if (QStringView(text).trimmed().startsWith(u'{')) {
        for (const auto &[key, value] : decodeSeriesMap(text, label)) {
            const std::int64_t time = polarInstant(key, label);
            const auto number = kind == ValueKind::Integer ? integerValue(value) : realValue(value);
            if (!number) {
                invalidValue(jsonValueText(value));
            }
            series.insert_or_assign(time, *number);
        }
        return;
    }
    // "1000;60,2000;62" gives 60 at 1,000,000 µs and 62 at 2,000,000 µs. Empty items are kept by
    // split, so a trailing comma yields an item with one part and fails.
    for (const QStringView item : QStringView(text).split(u',')) {
        const auto parts = item.split(u';');
        if (parts.size() != 2) {
            fail(QStringLiteral("Invalid ") + label + QStringLiteral(" sample: ")
                 + item.toString());
        }
        const std::int64_t time = polarInstant(parts[0], label);
        std::optional<double> number;
        // Unlike integerValue for JSON numbers, the list form does no truncating of its own; the
        // text has to parse as an integer.
        if (kind == ValueKind::Integer) {
            if (const auto integer = parseSeriesInteger(parts[1])) {
                number = static_cast<double>(*integer);
            }
        } else {
            number = parseSeriesReal(parts[1]);
        }
        if (!number) {
            invalidValue(parts[1].toString());
        }
        series.insert_or_assign(time, *number);
    }
}

} // namespace

void parseOuraIntSeries(std::optional<double> interval,
                        const QString &name,
                        const QString &text,
                        std::optional<DateTime> start,
                        ColumnValues &series)
{
    if (text.isEmpty()) {
        return;
    }
    const QString missing = QStringLiteral("Oura ") + name
                            + QStringLiteral(" samples require a start time and interval");
    // Demanded only for a non-empty text, but then even if every item is null. An infinite or NaN
    // interval counts as missing.
    if (!start || !interval || !std::isfinite(*interval)) {
        fail(missing);
    }
    const auto items = QStringView(text).split(u',');
    for (qsizetype index = 0; index < items.size(); ++index) {
        const QStringView item = items[index].trimmed();
        // A gap is skipped but still uses up its index: with an interval of 300, "60,null,,62"
        // puts 60 at the start and 62 at start plus 900 seconds.
        if (item.isEmpty() || item.compare(u"null", Qt::CaseInsensitive) == 0) {
            continue;
        }
        const auto value = parseSeriesInteger(item);
        if (!value) {
            fail(QStringLiteral("Invalid Oura %1 sample at index %2: %3")
                     .arg(name)
                     .arg(index)
                     .arg(item.toString()));
        }
        // Computed from the index rather than by adding up intervals, so rounding errors do not
        // accumulate. With an interval of 0.4, items 0 and 1 both round to the start and the later
        // one is kept.
        const auto time = instantAfter(*start, static_cast<double>(index) * *interval);
        if (!time) {
            fail(missing);
        }
        series.insert_or_assign(*time, static_cast<double>(*value));
    }
}

void parseOuraMovementSeries(const QString &text,
                             std::optional<DateTime> start,
                             ColumnValues &series)
{
    if (text.isEmpty()) {
        return;
    }
    if (!start) {
        fail(QStringLiteral("Oura movement samples require a start time"));
    }
    constexpr std::int64_t slotUs = 30 * microsPerSecond;
    for (qsizetype index = 0; index < text.size(); ++index) {
        const QChar character = text[index];
        // Other characters are gaps, not errors, and keep their slot: "1-3" gives 1 at the start
        // and 3 at start plus 60 seconds.
        if (character >= u'0' && character <= u'9') {
            series.insert_or_assign(start->microsecondsSinceEpoch() + index * slotUs,
                                    character.digitValue());
        }
    }
}

// Each digit covers 300 seconds: "42" gives code 4 at bedtimeStart and code 2 five minutes later.
void parseOuraPhases(const QString &text,
                     std::optional<DateTime> bedtimeStart,
                     ColumnValues &series)
{
    if (text.isEmpty()) {
        return;
    }
    if (!bedtimeStart) {
        fail(QStringLiteral("Oura sleep phases require bedtime_start"));
    }
    constexpr std::int64_t slotUs = 300 * microsPerSecond;
    for (qsizetype index = 0; index < text.size(); ++index) {
        const QChar character = text[index];
        // Stricter than movement: a character outside the codes of ouraPhases fails the whole
        // series. 0 is accepted and reads as awake.
        if (character < u'0' || character > u'4') {
            fail(QStringLiteral("Invalid Oura sleep phase at index %1: %2")
                     .arg(index)
                     .arg(character));
        }
        series.insert_or_assign(bedtimeStart->microsecondsSinceEpoch() + index * slotUs,
                                character.digitValue());
    }
}

void parseGarminIntSeries(const QString &text,
                          const QString &name,
                          const DateTime &start,
                          ColumnValues &series)
{
    for (const auto &[key, value] : decodeSeriesMap(text, QStringLiteral("Garmin ") + name)) {
        // The key is read before the value, so an entry with both parts bad is reported by its
        // timestamp.
        const std::int64_t time = garminInstant(key, start);
        const auto number = integerValue(value);
        if (!number) {
            fail(QStringLiteral("Invalid Garmin ") + name + QStringLiteral(" value: ")
                 + jsonValueText(value));
        }
        // An offset key and an epoch key can name the same instant; the entry handled last wins.
        series.insert_or_assign(time, *number);
    }
}

void parseGarminPhases(const QString &text, const DateTime &start, ColumnValues &series)
{
    for (const auto &[key, value] : decodeSeriesMap(text, QStringLiteral("Garmin sleep levels"))) {
        const std::int64_t time = garminInstant(key, start);
        const auto phase = garminPhase(value);
        // An unknown phase is refused here, whereas sleepPhaseFromCode would quietly turn an
        // unknown code into awake.
        if (!phase) {
            fail(QStringLiteral("Invalid Garmin sleep phase: ") + jsonValueText(value));
        }
        series.insert_or_assign(time, *phase);
    }
}

void parseGarminBreathing(const QString &text, const DateTime &start, ColumnValues &series)
{
    const QString label = QStringLiteral("Garmin breathing rate");
    for (const auto &[key, value] : decodeSeriesMap(text, label)) {
        const std::int64_t time = garminInstant(key, start);
        // Keeps the fraction: 14.5 stays 14.5, where integerValue would give 14.
        const auto number = realValue(value);
        if (!number) {
            fail(QStringLiteral("Invalid ") + label + QStringLiteral(" value: ")
                 + jsonValueText(value));
        }
        series.insert_or_assign(time, *number);
    }
}

void parseTimestampIntSeries(const QString &text, const QString &label, ColumnValues &series)
{
    parseTimestampSeries(text, label, ValueKind::Integer, series);
}

// The label is fixed, which leaves the two parameters readSeries passes, so the Polar batch can
// hand this function over directly.
void parseTimestampDoubleSeries(const QString &text, ColumnValues &series)
{
    parseTimestampSeries(text, QStringLiteral("Polar breathing rate"), ValueKind::Real, series);
}

} // namespace tavrolo::samplestore::sleep_parsers
