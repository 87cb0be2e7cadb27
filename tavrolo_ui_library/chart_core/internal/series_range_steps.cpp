/*
 * Trims a series' points to the requested range, carries a cumulative total on to the range's end
 * and adds empty points for missing buckets. A point's order holds microseconds on the intraday,
 * minute and hour axes and the bucket's first day number on calendar axes, so the steps look at
 * the axis before they compare it. They change the points in place and share one SeriesContext,
 * which holds the range as day numbers and builds the rows of added points.
 */
#include "tavrolo_ui_library/chart_core/internal/series_context.h"
#include "tavrolo_ui_library/widget_spec/attempt_to_parse_enum.h"
#include "tavrolo_ui_library/widget_spec/tavrolo_variable_keys.h"

#include <QDebug>

#include <algorithm>

namespace tavrolo::chart_core::internal {

using metric_query::Row;
using metric_query::Value;
using widget_spec::XAxisType;

namespace {

// An absent bound stays absent, which the range checks read as open on that side.
std::optional<std::int64_t> dayOf(const std::optional<common::DateTime> &date,
                                  common::LocalCalendar &calendar)
{
    return date ? std::optional(calendar.dayNumber(*date)) : std::nullopt;
}

// The first day of the bucket after the given one on a calendar axis.
std::int64_t nextBucket(std::int64_t day, XAxisType axis)
{
    // The day must be the first of its bucket: a week is stepped by adding 7, so a start off
    // Monday would stay off Monday.
    switch (axis) {
    case XAxisType::Week:
        return day + 7;
    case XAxisType::Month:
        return firstOfNextMonth(day);
    default:
        return day + 1;
    }
}

// The bucket of the axis that holds a day.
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

bool isCalendarAxis(XAxisType axis)
{
    return axis == XAxisType::Date || axis == XAxisType::Week || axis == XAxisType::Month;
}

// Whether a bucket starting on `day` overlaps the range's days.
bool overlapsRange(std::int64_t day, const SeriesContext &context)
{
    // A bucket counts when any of its days is in range, not just its first. A week starting on day
    // 100 ends on day 106, so a range from day 103 keeps it, while a range ending on day 99 drops
    // it.
    const std::int64_t lastDay = nextBucket(day, context.axis()) - 1;
    return (!context.startDay || lastDay >= *context.startDay)
           && (!context.endDay || day <= *context.endDay);
}

bool isWithinInstants(std::int64_t micros, const SeriesContext &context)
{
    // Both ends are inclusive.
    const auto &start = context.bucketing.rangeStart;
    const auto &end = context.bucketing.rangeEnd;
    return (!start || start->microsecondsSinceEpoch() <= micros)
           && (!end || micros <= end->microsecondsSinceEpoch());
}

void sortByOrder(SeriesPoints &points)
{
    std::stable_sort(points.begin(), points.end(), [](const SeriesPoint &a, const SeriesPoint &b) {
        return a.order < b.order;
    });
}

void reportCap(const SeriesContext &context, const char *what)
{
    qDebug().noquote() << QStringLiteral("SeriesDataProcessor: %1 of %2 stopped at %3 points")
                              .arg(QLatin1String(what), context.metric)
                              .arg(maxFilledPointsPerSeries);
}

} // namespace

SeriesContext::SeriesContext(const SeriesBucketing &bucketingIn, int anchorYearIn)
    : bucketing(bucketingIn)
    , metric(bucketingIn.variable.metric)
    , valueKey(widget_spec::tavroloVariableSeriesValueKey(bucketingIn.variable))
    , anchorYear(anchorYearIn)
{
    // This needs the calendar member already constructed, hence the assignment in the body.
    startDay = dayOf(bucketing.rangeStart, calendar);
    endDay = dayOf(bucketing.rangeEnd, calendar);
}

const QString &SeriesContext::calendarBucketKey() const
{
    switch (axis()) {
    case XAxisType::Week:
        return weekKey;
    case XAxisType::Month:
        return monthKey;
    default:
        return dateKey;
    }
}

SeriesPoint SeriesContext::calendarPoint(std::int64_t day, const Value &value)
{
    Row row;
    row.reserve(4);
    // These four entries come first and in a fixed number, because extendCumulative finds the
    // children's entries by starting at index 4. An entry added here must move that index too.
    row.append(calendarBucketKey(), calendar.localMidnight(day));
    row.append(valueKey, value);
    row.append(metric, value);
    row.append(variableKey, metric);
    return {day, std::move(row)};
}

void limitToRange(SeriesPoints &points, SeriesContext &context)
{
    const auto &bucketing = context.bucketing;
    if (!bucketing.rangeStart && !bucketing.rangeEnd)
        return;
    const XAxisType axis = context.axis();
    if (axis == XAxisType::IntraDay || axis == XAxisType::Minute || axis == XAxisType::Hour) {
        std::erase_if(points, [&context](const SeriesPoint &point) {
            return !isWithinInstants(point.order, context);
        });
        return;
    }
    // With period-over-period the rows outside the range were dropped before bucketing.
    if (isCalendarAxis(axis) && !bucketing.normalizeYears) {
        std::erase_if(points, [&context](const SeriesPoint &point) {
            return !overlapsRange(point.order, context);
        });
    }
}

void extendCumulative(SeriesPoints &points, SeriesContext &context)
{
    if (points.empty() || !context.endDay || !isCalendarAxis(context.axis()))
        return;
    // The points must arrive sorted, as the last one supplies the total. It is copied because
    // push_back below may move the vector's storage and leave a reference dangling.
    const SeriesPoint last = points.back();
    const Value total = last.row.value(context.valueKey);
    const std::int64_t lastBucket = bucketOf(*context.endDay, context.axis());
    // With a last week on Monday, day 100, and a range ending on day 118, the end's bucket is day
    // 114, so points are added for days 107 and 114. A last point at or after the end's bucket
    // adds none.
    for (std::int64_t day = nextBucket(last.order, context.axis()); day <= lastBucket;
         day = nextBucket(day, context.axis())) {
        if (points.size() >= maxFilledPointsPerSeries) {
            reportCap(context, "the cumulative extension");
            break;
        }
        SeriesPoint point = context.calendarPoint(day, total);
        // The children's entries follow the four entries of the series itself.
        for (std::size_t i = 4; i < last.row.entries().size(); ++i) {
            const metric_query::RowEntry &child = last.row.entries()[i];
            if (!child.value.isNull())
                point.row.append(child.key, child.value);
        }
        points.push_back(std::move(point));
    }
    sortByOrder(points);
}

void fillMissingBuckets(SeriesPoints &points, SeriesContext &context)
{
    if (!context.startDay || !context.endDay || !isCalendarAxis(context.axis()))
        return;
    // The list is taken before anything is added, which suffices because the loop visits each
    // bucket once. Sorting it is what binary_search requires.
    std::vector<std::int64_t> present;
    present.reserve(points.size());
    for (const SeriesPoint &point : points)
        present.push_back(point.order);
    std::sort(present.begin(), present.end());
    const XAxisType axis = context.axis();
    const std::int64_t lastBucket = bucketOf(*context.endDay, axis);
    // The start is moved back to its bucket's first day, so that the steps land on the same days
    // as the points. On a month axis, 15 January to 10 March visits the first of January, February
    // and March; if only February has no point, it alone is added, with a null value.
    for (std::int64_t day = bucketOf(*context.startDay, axis); day <= lastBucket;
         day = nextBucket(day, axis)) {
        if (std::binary_search(present.begin(), present.end(), day))
            continue;
        // Buckets already present are skipped before this check, so the cap ends the loop only
        // when a point would really be added; later gaps then stay unfilled.
        if (points.size() >= maxFilledPointsPerSeries) {
            reportCap(context, "gap filling");
            break;
        }
        points.push_back(context.calendarPoint(day, Value()));
    }
    // The added points stand behind all the existing ones until this sort puts them into their
    // gaps.
    sortByOrder(points);
}

} // namespace tavrolo::chart_core::internal
