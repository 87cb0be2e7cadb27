/*
 * Reshapes query rows in three separate ways: sample lists become rows, rows merge per local day,
 * or rows are aggregated per time bucket. The merge and the rollup both date a row with
 * getSuitableDateTimeFromDataPoint and stop at its first error. Both group by the microseconds of
 * a local start time, and their output follows the first occurrence of each group, not time order.
 * The rollup first collects row indexes and only then aggregates, so the rows must stay in place
 * until it ends.
 */
#include "core/metric_query/row_transforms.h"

#include "common/local_calendar.h"
#include "logging/log_manager.h"

#include <QHash>

namespace tavrolo::metric_query {

namespace {
using common::CalendarFields;
using common::LocalCalendar;

bool isSampleKey(const QString &key)
{
    return key.endsWith(u"_samples");
}

// Rebuilds the date in local time from only the fields the timeframe keeps, so that dates of one
// bucket give the same start and can be grouped by it.
common::DateTime
bucketStart(LocalCalendar &calendar, const common::DateTime &date, RollupTimeframe timeframe)
{
    const CalendarFields f = calendar.fields(date);
    switch (timeframe) {
    case RollupTimeframe::Record:
    case RollupTimeframe::Second:
        return calendar.localDateTime(f.year, f.month, f.day, f.hour, f.minute, f.second);
    case RollupTimeframe::FiveSecond:
        // Integer division drops the remainder: second 47 gives 47 / 5 * 5 = 45.
        return calendar.localDateTime(f.year, f.month, f.day, f.hour, f.minute, f.second / 5 * 5);
    case RollupTimeframe::Min:
        return calendar.localDateTime(f.year, f.month, f.day, f.hour, f.minute);
    case RollupTimeframe::FiveMin:
        return calendar.localDateTime(f.year, f.month, f.day, f.hour, f.minute / 5 * 5);
    case RollupTimeframe::Hour:
        return calendar.localDateTime(f.year, f.month, f.day, f.hour);
    case RollupTimeframe::Day:
        return calendar.localDateTime(f.year, f.month, f.day);
    case RollupTimeframe::Week:
        // Steps back to weekday 1. Early in a month the day can be zero or negative: the 2nd with
        // weekday 5 gives 2 - 5 + 1 = -2, so this relies on localDateTime carrying into the
        // previous month.
        return calendar.localDateTime(f.year, f.month, f.day - f.weekday + 1);
    case RollupTimeframe::Month:
        return calendar.localDateTime(f.year, f.month, 1);
    case RollupTimeframe::Year:
        return calendar.localDateTime(f.year, 1, 1);
    }
    // Reached only by a value outside the enum, as each enumerator returns above.
    return date;
}

// Rows grouped by a date-time key, in the order the keys first occur.
struct Buckets
{
    // starts and members run in parallel, and indexByStart holds the position in both. Each
    // members list has at least one row, because add() creates it with one.
    std::vector<common::DateTime> starts;
    std::vector<std::vector<std::size_t>> members;
    QHash<std::int64_t, std::size_t> indexByStart;

    void add(const common::DateTime &start, std::size_t row)
    {
        const auto found = indexByStart.constFind(start.microsecondsSinceEpoch());
        if (found != indexByStart.cend()) {
            members[*found].push_back(row);
            return;
        }
        // Must come before the push_back calls, while starts.size() is still the new bucket's
        // position.
        indexByStart.insert(start.microsecondsSinceEpoch(), starts.size());
        starts.push_back(start);
        members.push_back({row});
    }
};

// The sum of numbers: an integer while every addend is one and nothing overflows.
Value sumOf(const std::vector<const Value *> &numbers)
{
    std::int64_t intSum = 0;
    bool allInts = true;
    double realSum = 0;
    for (const Value *number : numbers) {
        // The real sum is kept from the start, so it is complete when a real number or an overflow
        // ends the integer sum: 2, 3 and 0.5 give 5.5. After an overflow intSum is no longer used.
        realSum += number->toDouble();
        if (allInts
            && (!number->isInt() || __builtin_add_overflow(intSum, number->toInt(), &intSum)))
            allInts = false;
    }
    return allInts ? Value(intSum) : Value(realSum);
}

// Returns the winning element itself, so an integer stays an integer. The list must not be empty.
// The strict comparison keeps the first of equal values.
const Value *extremeOf(const std::vector<const Value *> &numbers, bool wantMax)
{
    const Value *best = numbers.front();
    for (const Value *number : numbers) {
        const bool better =
            wantMax ? number->toDouble() > best->toDouble() : number->toDouble() < best->toDouble();
        if (better)
            best = number;
    }
    return best;
}

// The fallback stands in when a key has no numbers in the bucket, as with a column of texts.
Value aggregate(RollupType type, const std::vector<const Value *> &numbers, const Value &fallback)
{
    if (numbers.empty())
        return fallback;
    switch (type) {
    case RollupType::Avg:
        // Divides by the count of numbers, not of rows: 1, 2 and a null give 1.5.
        return sumOf(numbers).toDouble() / static_cast<double>(numbers.size());
    case RollupType::Min:
        return *extremeOf(numbers, false);
    case RollupType::Max:
        return *extremeOf(numbers, true);
    case RollupType::Sum:
        return sumOf(numbers);
    // rollUpBucket counts by itself, because values that are not numbers count too.
    case RollupType::Count:
        break;
    }
    return fallback;
}

// Keys of a bucket's rows in first-occurrence order, without "date" and "domainType".
QStringList bucketKeys(const Rows &rows, const std::vector<std::size_t> &members)
{
    QStringList keys;
    QSet<QString> seen;
    for (const std::size_t index : members) {
        for (const RowEntry &entry : rows[index]) {
            // "date" is written by rollUpBucket, and "domainType" keeps the value of the bucket's
            // first row.
            if (entry.key == u"date" || entry.key == u"domainType" || seen.contains(entry.key))
                continue;
            seen.insert(entry.key);
            keys.append(entry.key);
        }
    }
    return keys;
}

Row rollUpBucket(const Rows &rows,
                 const std::vector<std::size_t> &members,
                 RollupType type,
                 const common::DateTime &start)
{
    // The copy supplies the first row's key order and "domainType"; the loop then overwrites or
    // adds the other keys.
    Row result = rows[members.front()];
    std::vector<const Value *> numbers;
    for (const QString &key : bucketKeys(rows, members)) {
        numbers.clear();
        const Value *first = nullptr;
        std::int64_t present = 0;
        for (const std::size_t index : members) {
            const Value *value = rows[index].find(key);
            // Nulls count as missing, so they affect neither the count nor the average. A key that
            // is null in every row gives 0 for count and null otherwise.
            if (!value || value->isNull())
                continue;
            ++present;
            // Keeps the first non-null value of any kind as the fallback for aggregate().
            first = first ? first : value;
            if (value->isNumber())
                numbers.push_back(value);
        }
        if (type == RollupType::Count)
            result.set(key, Value(present));
        else
            result.set(key, aggregate(type, numbers, first ? *first : Value()));
    }
    // Replaces the first row's own date, or adds one if that row was dated by another key such as
    // "time".
    result.set(QStringLiteral("date"), start);
    return result;
}
} // namespace

Rows expandSampleResponse(const Rows &rows)
{
    Rows expanded;
    expanded.reserve(rows.size());
    const QString domainType = QStringLiteral("domainType");
    const Value activity(QStringLiteral("activity"));
    for (const Row &row : rows) {
        Row withoutSamples;
        withoutSamples.reserve(row.size());
        for (const RowEntry &entry : row) {
            if (!isSampleKey(entry.key)) {
                withoutSamples.append(entry.key, entry.value);
                continue;
            }
            // A "_samples" value that is not a list is dropped, and so are list items that are not
            // maps.
            if (!entry.value.isList())
                continue;
            for (const Value &sample : entry.value.toList()) {
                if (!sample.isMap())
                    continue;
                Row sampleRow = sample.toMap();
                // Set on a copy of the sample, replacing any "domainType" it brought along.
                sampleRow.set(domainType, activity);
                expanded.push_back(std::move(sampleRow));
            }
        }
        // Added even when the row had only sample keys, so a row with three sample maps gives four
        // rows.
        expanded.push_back(std::move(withoutSamples));
    }
    return expanded;
}

common::Result<Rows, DateFormatError> combineRowsPerDay(Rows rows)
{
    LocalCalendar calendar;
    Rows days;
    // Holds positions rather than pointers, because days may reallocate as it grows.
    QHash<std::int64_t, std::size_t> dayIndex;
    const QString dateKey = QStringLiteral("date");
    for (Row &row : rows) {
        const auto date = getSuitableDateTimeFromDataPoint(row);
        if (!date)
            return common::Failure{date.error()};
        if (!*date)
            continue;
        const CalendarFields f = calendar.fields(**date);
        const common::DateTime day = calendar.localDateTime(f.year, f.month, f.day);
        const auto found = dayIndex.constFind(day.microsecondsSinceEpoch());
        if (found == dayIndex.cend()) {
            // Removing before appending leaves a single "date", at the end of the row.
            row.remove(dateKey);
            row.append(dateKey, day);
            // Must run before the push_back, while days.size() is still the position the row will
            // take.
            dayIndex.insert(day.microsecondsSinceEpoch(), days.size());
            days.push_back(std::move(row));
            continue;
        }
        Row &dayRow = days[*found];
        for (const RowEntry &entry : row) {
            // "date" is skipped so that the midnight stays. Any other value overwrites, a null
            // included: weight 70, then weight 71 with steps 900, gives 71 and 900.
            if (entry.key != dateKey)
                dayRow.set(entry.key, entry.value);
        }
    }
    return days;
}

common::Result<Rows, DateFormatError>
applyRollup(Rows rows, RollupType rollupType, RollupTimeframe rollupTimeframe)
{
    // Returns before any date is read, so for Record undated rows are kept and a bad date text is
    // no error.
    if (rows.empty() || rollupTimeframe == RollupTimeframe::Record)
        return rows;
    LocalCalendar calendar;
    Buckets buckets;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto date = getSuitableDateTimeFromDataPoint(rows[i]);
        // One unreadable date fails the whole call; no partial result is returned.
        if (!date)
            return common::Failure{date.error()};
        if (!*date) {
            logging::getLogger().warning(QStringLiteral("Skipping data point without date: [")
                                         + rows[i].keys().join(QStringLiteral(", "))
                                         + QLatin1Char(']'));
            continue;
        }
        buckets.add(bucketStart(calendar, **date, rollupTimeframe), i);
    }
    Rows result;
    result.reserve(buckets.starts.size());
    for (std::size_t b = 0; b < buckets.starts.size(); ++b)
        result.push_back(rollUpBucket(rows, buckets.members[b], rollupType, buckets.starts[b]));
    return result;
}

} // namespace tavrolo::metric_query
