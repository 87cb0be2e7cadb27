/*
 * Finds the date, ISO week or id column of a row whose column names vary, by trying keys in a
 * fixed priority and then scanning the entries in row order. The date lookups share convert(),
 * which tells a value that is no date from one that should be a date but fails, and each lookup
 * decides which failures to pass over. extractDate also cuts its result to local midnight, using a
 * calendar that the internal overload takes from its caller.
 */
#include "core/metric_query/row_dates.h"

#include "common/ascii_case.h"
#include "core/metric_query/internal/row_date_extraction.h"
#include "logging/log_manager.h"

#include <array>

namespace tavrolo::metric_query {

namespace {
// Milliseconds that still fit in a date-time's microseconds (about ±275,000 years).
constexpr std::int64_t maxEpochMillis = 8'640'000'000'000'000;

// Invalid is a text that does not parse or an integer out of range; NotADate is any kind other
// than date-time, text and integer.
enum class Conversion { Converted, NotADate, Invalid };

struct Converted
{
    Conversion state = Conversion::NotADate;
    common::DateTime dateTime;
};

Converted convert(const Value &value)
{
    if (value.isDateTime())
        return {Conversion::Converted, value.toDateTime()};
    if (value.isText()) {
        const auto parsed = common::DateTime::tryParse(value.toText());
        if (!parsed)
            return {Conversion::Invalid, {}};
        return {Conversion::Converted, *parsed};
    }
    if (value.isInt()) {
        const std::int64_t millis = value.toInt();
        // Checked before converting, because the value is scaled by 1000: 8.64e15 milliseconds
        // become 8.64e18 microseconds, below the 64-bit limit of about 9.22e18. Both bounds
        // themselves are accepted.
        if (millis > maxEpochMillis || millis < -maxEpochMillis)
            return {Conversion::Invalid, {}};
        return {Conversion::Converted, common::DateTime::fromMillisecondsSinceEpoch(millis)};
    }
    return {};
}

bool namesDateTime(QStringView key)
{
    // Views of known length: this runs for every key of every row.
    static constexpr std::array<QStringView, 5> names = {
        u"date", u"start_time", u"time", u"created_at", u"timestamp"};
    for (const QStringView suffix : names) {
        // The suffix must be the whole key or follow a dot, so "sleep.date" matches and "update"
        // does not. The size test comes first and keeps the index passed to at() from going
        // negative.
        if (key == suffix
            || (key.size() > suffix.size() && key.endsWith(suffix)
                && key.at(key.size() - suffix.size() - 1) == u'.'))
            return true;
    }
    return false;
}

// Whether the lower-case key contains "day" or ends with "date". No character outside ASCII
// lower-cases to these letters, so comparing ASCII letters alone is exact (and much faster
// than a case-insensitive search, which runs for every key of every row).
bool namesDay(QStringView key)
{
    const auto size = key.size();
    // The bound i + 2 < size keeps the three reads inside the key; a key shorter than three
    // characters skips the loop. The letters may stand anywhere, so "holidays" matches.
    for (qsizetype i = 0; i + 2 < size; ++i) {
        if (common::asciiLower(key[i].unicode()) == u'd'
            && common::asciiLower(key[i + 1].unicode()) == u'a'
            && common::asciiLower(key[i + 2].unicode()) == u'y')
            return true;
    }
    if (size < 4)
        return false;
    const QStringView tail = key.last(4);
    return common::asciiLower(tail[0].unicode()) == u'd'
           && common::asciiLower(tail[1].unicode()) == u'a'
           && common::asciiLower(tail[2].unicode()) == u't'
           && common::asciiLower(tail[3].unicode()) == u'e';
}

common::DateTime localMidnightOf(const common::DateTime &dateTime, common::LocalCalendar &calendar)
{
    const common::CalendarFields f = calendar.fields(dateTime);
    return calendar.localDateTime(f.year, f.month, f.day);
}
} // namespace

common::Result<std::optional<common::DateTime>, DateFormatError>
getSuitableDateTimeFromDataPoint(const Row &row)
{
    static constexpr std::array<QStringView, 4> bucketKeys = {u"time", u"week", u"month", u"date"};
    // A missing key or a value that is no date, such as null, moves on to the next key. An invalid
    // one ends the search, so a row with "time" set to "abc" fails even if its "date" is good.
    for (const QStringView key : bucketKeys) {
        const Value *value = row.find(key);
        if (!value)
            continue;
        const Converted converted = convert(*value);
        if (converted.state == Conversion::Converted)
            return converted.dateTime;
        if (converted.state == Conversion::Invalid)
            return common::Failure{
                DateFormatError{QStringLiteral("Invalid date format under \"%1\": %2")
                                    .arg(key.toString(), textForm(*value))}};
    }
    // Here an invalid value is passed over like a non-date and the scan goes on, so this pass
    // never fails. Among several matching keys, row order decides.
    for (const RowEntry &entry : row) {
        if (!namesDateTime(entry.key))
            continue;
        const Converted converted = convert(entry.value);
        if (converted.state == Conversion::Converted)
            return converted.dateTime;
    }
    return std::nullopt;
}

QString getIdKey(const Row &row)
{
    // A training row without a matching key goes on to the general search below.
    const Value &domainType = row.value(u"domainType");
    if (domainType.isText() && domainType.toText() == u"training") {
        for (const RowEntry &entry : row) {
            if (entry.key.contains(u"training.id", Qt::CaseInsensitive))
                return entry.key;
        }
    }
    // A key naming an id column outright wins over one that only holds the letters ("width").
    for (const RowEntry &entry : row) {
        if (entry.key.compare(u"id", Qt::CaseInsensitive) == 0
            || entry.key.endsWith(u".id", Qt::CaseInsensitive))
            return entry.key;
    }
    for (const RowEntry &entry : row) {
        if (entry.key.contains(u"id", Qt::CaseInsensitive))
            return entry.key;
    }
    // The row need not hold this key, so a lookup with the result can find nothing.
    return QStringLiteral("id");
}

IsoWeek getIsoWeekAndYear(QDate day)
{
    IsoWeek result;
    // weekNumber also writes the week-based year, which can differ from the calendar year:
    // 2021-01-01 is in week 53 of 2020. An invalid date gives week 0.
    result.week = day.weekNumber(&result.year);
    return result;
}

IsoWeek getIsoWeekAndYear(const common::DateTime &date)
{
    return getIsoWeekAndYear(date.date());
}

std::optional<QString> extractSessionId(const Row &row)
{
    const Value &id = row.value(u"id");
    // A null "id" counts as absent and leads to the search by suffix.
    if (!id.isNull())
        return textForm(id);
    for (const RowEntry &entry : row) {
        // The first matching key settles the result: a null there gives none, and later keys are
        // not tried. A bare "training.id" does not match, as the leading dot is required.
        if (entry.key.endsWith(u".training.id"))
            return entry.value.isNull() ? std::nullopt : std::optional(textForm(entry.value));
    }
    return std::nullopt;
}

std::optional<common::DateTime> extractDate(const Row &row)
{
    common::LocalCalendar calendar;
    return internal::extractDate(row, calendar);
}

std::optional<common::DateTime> internal::extractDate(const Row &row,
                                                      common::LocalCalendar &calendar)
{
    for (const RowEntry &entry : row) {
        const QStringView key(entry.key);
        // Both suffixes end in "y", so this one-character test drops other keys before the longer
        // comparisons without changing the result.
        if (!key.endsWith(u'y')
            || (!key.endsWith(u".sleep.day") && !key.endsWith(u".activity.day")))
            continue;
        const Converted converted = convert(entry.value);
        if (converted.state == Conversion::Converted)
            return localMidnightOf(converted.dateTime, calendar);
        // The failure is only logged, so a later key or the second pass can still give the day.
        // The second pass meets this key again, since it contains "day", and skips it silently.
        if (converted.state == Conversion::Invalid)
            logging::getLogger().debug(QStringLiteral("Failed to parse date from key ") + entry.key
                                       + QStringLiteral(": ") + textForm(entry.value));
    }
    for (const RowEntry &entry : row) {
        if (!namesDay(entry.key))
            continue;
        const Converted converted = convert(entry.value);
        if (converted.state == Conversion::Converted)
            return localMidnightOf(converted.dateTime, calendar);
    }
    return std::nullopt;
}

} // namespace tavrolo::metric_query
