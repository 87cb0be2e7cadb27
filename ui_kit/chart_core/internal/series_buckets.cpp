/*
 * Turns query rows into chart points, one strategy per x axis type. bucketRows picks the strategy:
 * hour axes gather numbers by hour, the minute and record axes make one point per row, the
 * category axis groups by a text field, and the date, week and month axes group by a bucket day
 * and calculate one value per group. Days are handled as plain integers counted from 1970-01-01,
 * which keeps comparing and grouping cheap. Dates that cannot be read end the work with a
 * SeriesFailure, which the caller must catch.
 */
#include "common/number_list.h"
#include "core/metric_query/row_dates.h"
#include "core/metric_query/row_values.h"
#include "core/widget_spec/tavrolo_variable_keys.h"
#include "ui_kit/chart_core/internal/series_context.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <span>
#include <unordered_map>

namespace tavrolo::chart_core::internal {

using metric_query::Row;
using metric_query::Rows;
using metric_query::Value;
using widget_spec::CalculationType;
using widget_spec::TavroloVariable;
using widget_spec::XAxisType;

namespace {

// Separates two cases: a date that cannot be read throws, while a row that has no date gives an
// empty optional. Each caller decides what the latter means: calendar and hour buckets skip the
// row, the minute axis fails, and the record axis keeps it.
std::optional<common::DateTime> rowDate(const Row &row)
{
    auto date = metric_query::getSuitableDateTimeFromDataPoint(row);
    if (!date)
        throw SeriesFailure{date.error().message};
    return *date;
}

// The value of the numbers of one hour: sum and cumulative both add the hour up.
double hourValue(CalculationType type, const std::vector<double> &numbers)
{
    const std::span<const double> list(numbers);
    switch (type) {
    case CalculationType::Average:
        return common::getAverageForNumberList(list);
    case CalculationType::Min:
        return common::getMinForNumberList(list);
    case CalculationType::Max:
        return common::getMaxForNumberList(list);
    case CalculationType::Sum:
    case CalculationType::Cumulative:
        break;
    }
    double sum = 0.0;
    // Non-finite numbers are left out, since a single NaN would turn the whole sum into NaN. With
    // nothing finite the sum is 0.
    for (const double number : numbers) {
        if (std::isfinite(number))
            sum += number;
    }
    return sum;
}

// The last running total in the bucket's (date) order, so a day that ends lower than it
// peaked shows where it ended.
double lastRunningTotal(const QString &cumulativeKey, const Rows &rows)
{
    // Walks backwards and stops at the first number, so trailing rows without a total are passed
    // over: totals 5, 9, 7, null give 7. This relies on the rows keeping their order within the
    // bucket.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        const Value *total = row->find(cumulativeKey);
        if (total != nullptr && total->isNumber())
            return total->toDouble();
    }
    return 0.0;
}

// Cumulative is the one type that reads another field: it takes the running total already present
// in the rows instead of adding up raw values. preferKey goes to the key helpers and has to be the
// same in both calls.
double calculatedValue(const TavroloVariable &variable, const Rows &rows, bool preferKey)
{
    const QString key = widget_spec::tavroloVariableRawValueKey(variable, preferKey);
    switch (variable.calculationType) {
    case CalculationType::Average:
        return metric_query::getAverageForVariable(key, rows);
    case CalculationType::Min:
        return metric_query::getMinForVariable(key, rows);
    case CalculationType::Max:
        return metric_query::getMaxForVariable(key, rows);
    case CalculationType::Sum:
        return metric_query::getSumForVariable(key, rows);
    case CalculationType::Cumulative:
        break;
    }
    return lastRunningTotal(widget_spec::tavroloVariableCumulativeRawValueKey(variable, preferKey),
                            rows);
}

// One hour's numbers, with the local calendar fields of the first number that fell into it.
struct HourBucket
{
    common::CalendarFields fields;
    std::vector<double> numbers;
};

// Intra-day: the non-zero numbers of each row's sample map by hour of day, all on the day of
// the first sample. Hour: each row's number by its local hour. Null and non-numbers are
// passed over.
SeriesPoints hourPoints(const Rows &rows, SeriesContext &context, bool intraDay)
{
    std::vector<HourBucket> hours;
    std::unordered_map<std::int64_t, std::size_t> indexByHour;
    const auto add = [&](const common::DateTime &date, double number) {
        const common::CalendarFields fields = context.calendar.fields(date);
        // Intra-day uses the bare hour, so samples of different days share a bucket. Otherwise the
        // day is part of the key: 05:00 on 1970-01-02 is 1 * 24 + 5 = 29.
        const std::int64_t hour =
            intraDay ? fields.hour
                     : dayNumberOf(fields.year, fields.month, fields.day) * 24 + fields.hour;
        // The map stores the index the new bucket will have, so hours keeps first-seen order and
        // its front is the first sample's bucket.
        const auto [found, isNew] = indexByHour.try_emplace(hour, hours.size());
        if (isNew)
            hours.push_back({fields, {}});
        hours[found->second].numbers.push_back(number);
    };
    for (const Row &row : rows) {
        const Value &value = row.value(context.metric);
        if (intraDay && value.isMap()) {
            for (const metric_query::RowEntry &sample : value.toMap()) {
                if (!sample.value.isNumber() || sample.value.toDouble() == 0.0)
                    continue;
                const auto time = common::DateTime::tryParse(sample.key);
                if (!time)
                    throw SeriesFailure{QStringLiteral("Invalid sample date-time: ") + sample.key};
                add(*time, sample.value.toDouble());
            }
        } else if (!intraDay && value.isNumber()) {
            if (const auto date = rowDate(row))
                add(*date, value.toDouble());
        }
    }
    SeriesPoints points;
    for (const HourBucket &bucket : hours) {
        // If the first sample is from 3 May and a later one from 4 May at 02:00, the later one is
        // still placed at 02:00 on 3 May.
        const common::CalendarFields &day = intraDay ? hours.front().fields : bucket.fields;
        const common::DateTime time =
            context.calendar.localDateTime(day.year, day.month, day.day, bucket.fields.hour);
        const Value bucketValue =
            hourValue(context.bucketing.variable.calculationType, bucket.numbers);
        points.push_back({time.microsecondsSinceEpoch(), time, bucketValue});
    }
    sortByOrder(points);
    return points;
}

// No calculation takes place here: each row's value is passed on as it is, and rows of the same
// minute stay separate points. The exact instant serves as both order and time, so a row without a
// date cannot be placed.
SeriesPoints minutePoints(const Rows &rows, SeriesContext &context)
{
    SeriesPoints points;
    points.reserve(rows.size());
    for (const Row &row : rows) {
        const auto date = rowDate(row);
        if (!date)
            throw SeriesFailure{QStringLiteral("A row without a date on the minute axis")};
        points.push_back({date->microsecondsSinceEpoch(), *date, row.value(context.metric)});
    }
    sortByOrder(points);
    return points;
}

// The training session a record stands for: "id", else "training.id" or a key ending in
// ".training.id"; none when absent or null.
std::optional<Value> recordSessionId(const Row &row)
{
    // A plain "id" wins over the training keys. Among those, the first non-null match in the row's
    // own entry order is taken, so a null one does not hide a later match.
    if (const Value *id = row.find(u"id"); id != nullptr && !id->isNull())
        return *id;
    for (const auto &entry : row) {
        if ((entry.key == QLatin1String("training.id")
             || entry.key.endsWith(QLatin1String(".training.id")))
            && !entry.value.isNull())
            return entry.value;
    }
    return std::nullopt;
}

SeriesPoints recordPoints(const Rows &rows, SeriesContext &context)
{
    SeriesPoints points;
    points.reserve(rows.size());
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const Row &row = rows[index];
        const auto date = rowDate(row);
        // Position is the row's index, not its date, so records are evenly spaced and keep the
        // order of the rows. The date goes along as extra data and is null when the row has none.
        SeriesPoint point{static_cast<std::int64_t>(index),
                          static_cast<std::int64_t>(index),
                          row.value(context.metric),
                          date ? Value(*date) : Value()};
        // A record of a session keeps its id: a click on its point opens that session's menu.
        if (auto id = recordSessionId(row))
            point.children.push_back({QStringLiteral("id"), std::move(*id)});
        points.push_back(std::move(point));
    }
    return points;
}

// The day a row lands on under period-over-period: its own month and day (29 February kept
// only in leap years) in the target year, or for weeks the same ISO week of the target year.
std::int64_t normalizedDay(const common::DateTime &date, SeriesContext &context)
{
    const common::CalendarFields fields = context.calendar.fields(date);
    const int targetYear =
        context.yearShift ? fields.year + *context.yearShift : context.anchorYear;
    switch (context.axis()) {
    case XAxisType::Week: {
        // The ISO year can differ from the calendar year, so the shift starts from week.year. 1
        // January 2021 belongs to week 53 of 2020; a shift of 1 has to lead to 2021, not 2022.
        const auto week =
            metric_query::getIsoWeekAndYear(QDate(fields.year, fields.month, fields.day));
        const int year = context.yearShift ? week.year + *context.yearShift : context.anchorYear;
        return context.isoWeekMonday(week.week, year);
    }
    case XAxisType::Month:
        return dayNumberOf(targetYear, fields.month, 1);
    default: {
        // 29 February would be an invalid QDate in a common year, with no usable day number. Moved
        // from 2024 to 2023, it joins the rows of 28 February.
        const bool leapDayLost =
            fields.month == 2 && fields.day == 29 && !QDate::isLeapYear(targetYear);
        return dayNumberOf(targetYear, fields.month, leapDayLost ? 28 : fields.day);
    }
    }
}

std::int64_t ownBucketDay(const common::DateTime &date, SeriesContext &context)
{
    return bucketOf(context.calendar.dayNumber(date), context.axis());
}

// Both bounds are inclusive, and a missing bound leaves that side open.
bool isWithinDayBounds(std::int64_t day, const SeriesContext &context)
{
    return (!context.startDay || day >= *context.startDay)
           && (!context.endDay || day <= *context.endDay);
}

using DayBuckets = std::vector<std::pair<std::int64_t, Rows>>;

// The rows by bucket day, days ascending and rows in their own order within a day.
DayBuckets calendarBuckets(const Rows &rows, SeriesContext &context)
{
    const bool normalize = context.bucketing.normalizeYears;
    // Bounds are tested on the row's real day, before its year is changed; afterwards the day
    // would be in the target year and no longer comparable. Without normalizing, no bounds are
    // applied at this point.
    const bool prefilter = normalize && (context.startDay || context.endDay);
    // Sorting pairs of day and row index avoids moving whole rows. The sort has to be stable,
    // because lastRunningTotal takes the last row of a bucket.
    std::vector<std::pair<std::int64_t, std::size_t>> dayOfRow;
    dayOfRow.reserve(rows.size());
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const auto date = rowDate(rows[index]);
        if (!date)
            continue;
        if (prefilter && !isWithinDayBounds(context.calendar.dayNumber(*date), context))
            continue;
        dayOfRow.emplace_back(
            normalize ? normalizedDay(*date, context) : ownBucketDay(*date, context), index);
    }
    const auto isEarlier = [](const auto &a, const auto &b) { return a.first < b.first; };
    // Rows mostly come in date order already.
    if (!std::is_sorted(dayOfRow.begin(), dayOfRow.end(), isEarlier))
        std::stable_sort(dayOfRow.begin(), dayOfRow.end(), isEarlier);
    DayBuckets buckets;
    // After sorting, equal days are neighbours, so each pass takes one run [first, last). Days 10,
    // 10, 12 give the runs [0, 2) and [2, 3). last moves at least one step each time, so the loop
    // ends.
    for (std::size_t first = 0; first < dayOfRow.size();) {
        std::size_t last = first;
        while (last < dayOfRow.size() && dayOfRow[last].first == dayOfRow[first].first)
            ++last;
        Rows bucketRows;
        bucketRows.reserve(last - first);
        for (std::size_t i = first; i < last; ++i)
            bucketRows.push_back(rows[dayOfRow[i].second]);
        buckets.emplace_back(dayOfRow[first].first, std::move(bucketRows));
        first = last;
    }
    return buckets;
}

// Children are calculated from the same rows as their parent, but with preferKey true where the
// parent uses false. The name a value is stored under is built with true as well.
void appendChildValues(SeriesPoint &point, const Rows &bucketRows, const TavroloVariable &variable)
{
    if (!variable.isComposite())
        return;
    for (const TavroloVariable &child : variable.children) {
        point.children.push_back({widget_spec::tavroloVariableSeriesValueKey(child, true),
                                  calculatedValue(child, bucketRows, true)});
    }
}

// Days without rows get no point here; gaps stay gaps.
SeriesPoints calendarPoints(const Rows &rows, SeriesContext &context)
{
    const TavroloVariable &variable = context.bucketing.variable;
    const DayBuckets buckets = calendarBuckets(rows, context);
    SeriesPoints points;
    points.reserve(buckets.size());
    for (const auto &[day, bucketRows] : buckets) {
        SeriesPoint point =
            context.calendarPoint(day, calculatedValue(variable, bucketRows, false));
        appendChildValues(point, bucketRows, variable);
        points.push_back(std::move(point));
    }
    sortByOrder(points);
    return points;
}

SeriesPoints categoryPoints(const Rows &rows, SeriesContext &context)
{
    const QString field = context.bucketing.xAxis.value_or(QString());
    const auto groups = metric_query::groupBy<QString>(rows, [&field](const Row &row) {
        const auto category = metric_query::findValueFromMap<QString>(row, field);
        return (*category).value_or(QStringLiteral("none"));
    });
    // Sorting comes before numbering, because the points' order is the category's place in the
    // sorted list. The comparison is QString's own, by character code, so "Zebra" comes before
    // "apple".
    std::vector<std::pair<QString, SeriesPoint>> sorted;
    for (const auto &[category, bucketRows] : groups) {
        SeriesPoint point{
            0, category, calculatedValue(context.bucketing.variable, bucketRows, false)};
        appendChildValues(point, bucketRows, context.bucketing.variable);
        sorted.emplace_back(category, std::move(point));
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) {
        return a.first < b.first;
    });
    SeriesPoints points;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        // Replaces the placeholder 0 set above: categories b, c, a end up as a = 0, b = 1, c = 2.
        sorted[i].second.order = static_cast<std::int64_t>(i);
        points.push_back(std::move(sorted[i].second));
    }
    return points;
}

} // namespace

// Days before 1970 are negative. The date must be valid, as an invalid QDate has no meaningful
// Julian day.
std::int64_t dayNumberOf(int year, int month, int day)
{
    constexpr std::int64_t julianDayOfUnixEpochDay = 2'440'588;
    return QDate(year, month, day).toJulianDay() - julianDayOfUnixEpochDay;
}

// The second + 7 and % 7 are for negative days, where the C++ remainder is negative. Day 0 gives
// -3 (29 December 1969); day -4, a Sunday, gives -10.
std::int64_t mondayOf(std::int64_t day)
{
    // 1970-01-01 was a Thursday, three days after a Monday.
    const std::int64_t sinceMonday = ((day + 3) % 7 + 7) % 7;
    return day - sinceMonday;
}

std::int64_t firstOfMonth(std::int64_t day)
{
    const QDate date = QDate(1970, 1, 1).addDays(day);
    return dayNumberOf(date.year(), date.month(), 1);
}

// Gives the first day of the bucket that holds the day; an axis other than week or month leaves
// the day as it is.
std::int64_t bucketOf(std::int64_t day, XAxisType axis)
{
    switch (axis) {
    case XAxisType::Week:
        return mondayOf(day);
    case XAxisType::Month:
        return firstOfMonth(day);
    default:
        return day;
    }
}

// addMonths shortens the day when the next month lacks it, so 31 January becomes 28 or 29 February
// and never slips into March. The day is then replaced by 1.
std::int64_t firstOfNextMonth(std::int64_t day)
{
    const QDate date = QDate(1970, 1, 1).addDays(day).addMonths(1);
    return dayNumberOf(date.year(), date.month(), 1);
}

SeriesPoints bucketRows(const Rows &rows, SeriesContext &context)
{
    switch (context.axis()) {
    case XAxisType::IntraDay:
        return hourPoints(rows, context, true);
    case XAxisType::Hour:
        return hourPoints(rows, context, false);
    case XAxisType::Minute:
        return minutePoints(rows, context);
    case XAxisType::Record:
        return recordPoints(rows, context);
    case XAxisType::Category:
        return categoryPoints(rows, context);
    case XAxisType::Date:
    case XAxisType::Week:
    case XAxisType::Month:
        break;
    }
    // Date, week and month share this path; the axis is looked at again when each row's bucket day
    // is worked out.
    return calendarPoints(rows, context);
}

} // namespace tavrolo::chart_core::internal
