/*
 * Trims the points of one series to its range, adds points the axis lacks, and writes a finished
 * point as a row or a JSON object. The steps share a SeriesContext, which works out the range's
 * days, the keys and the year shift once. They compare SeriesPoint::order, whose unit depends on
 * the axis. Trimming has to come before extendCumulative, which goes on from the last point it
 * finds.
 */
#include "core/widget_spec/tavrolo_variable_keys.h"
#include "ui_kit/chart_core/internal/series_context.h"
#include "ui_kit/chart_core/row_json.h"

#include <QDate>
#include <QDebug>

#include <algorithm>

namespace tavrolo::chart_core::internal {

using metric_query::Row;
using metric_query::Value;
using widget_spec::XAxisType;

namespace {

std::optional<std::int64_t> dayOf(const std::optional<common::DateTime> &date,
                                  common::LocalCalendar &calendar)
{
    return date ? std::optional(calendar.dayNumber(*date)) : std::nullopt;
}

// The first day of the bucket after the given one on a calendar axis.
std::int64_t nextBucket(std::int64_t day, XAxisType axis)
{
    // For weeks the day has to be a Monday already, as adding 7 keeps the weekday; months differ
    // in length and go through the calendar.
    switch (axis) {
    case XAxisType::Week:
        return day + 7;
    case XAxisType::Month:
        return firstOfNextMonth(day);
    default:
        return day + 1;
    }
}

bool isCalendarAxis(XAxisType axis)
{
    return axis == XAxisType::Date || axis == XAxisType::Week || axis == XAxisType::Month;
}

// Whether a bucket starting on `day` overlaps the range's days.
bool overlapsRange(std::int64_t day, const SeriesContext &context)
{
    // A bucket counts as a whole, so one that lies only partly in the range stays. The week of
    // Monday 5 January 1970 runs from day 4 to day 10: a range starting on day 7 keeps it, one
    // starting on day 11 drops it.
    const std::int64_t lastDay = nextBucket(day, context.axis()) - 1;
    return (!context.startDay || lastDay >= *context.startDay)
           && (!context.endDay || day <= *context.endDay);
}

bool isWithinInstants(std::int64_t micros, const SeriesContext &context)
{
    const auto &start = context.bucketing.rangeStart;
    const auto &end = context.bucketing.rangeEnd;
    return (!start || start->microsecondsSinceEpoch() <= micros)
           && (!end || micros <= end->microsecondsSinceEpoch());
}

void reportCap(const SeriesContext &context, const char *what)
{
    qDebug().noquote() << QStringLiteral("SeriesDataProcessor: %1 of %2 stopped at %3 points")
                              .arg(QLatin1String(what), context.metric)
                              .arg(maxFilledPointsPerSeries);
}

} // namespace

// The bucketing is held by reference and must outlive the context. The UTF-8 texts are made here
// once so that jsonOf need not convert these keys again for every point.
SeriesContext::SeriesContext(const SeriesBucketing &bucketingIn, int anchorYearIn)
    : bucketing(bucketingIn)
    , metric(bucketingIn.variable.metric)
    , valueKey(widget_spec::tavroloVariableSeriesValueKey(bucketingIn.variable))
    , anchorYear(anchorYearIn)
{
    startDay = dayOf(bucketing.rangeStart, calendar);
    endDay = dayOf(bucketing.rangeEnd, calendar);
    yearShift = anchoredYearShift();
    m_bucketKeyText = bucketKey().toStdString();
    m_valueKeyText = valueKey.toStdString();
    m_metricText = metric.toStdString();
}

// The distance from the local year of the range's start to the anchor year: a start in 2023 with
// anchor year 2025 gives 2. Without a start there is no shift, while an open end doesn't prevent
// one.
std::optional<int> SeriesContext::anchoredYearShift()
{
    const auto &start = bucketing.rangeStart;
    const auto &end = bucketing.rangeEnd;
    constexpr std::int64_t microsPerWholeDay = 86'400'000'000;
    // Whole days, truncated: 366 days and 23 hours still shift.
    if (!start
        || (end
            && (end->microsecondsSinceEpoch() - start->microsecondsSinceEpoch()) / microsPerWholeDay
                   > 366))
        return std::nullopt;
    return anchorYear - calendar.fields(*start).year;
}

std::int64_t SeriesContext::isoWeekMonday(int week, int year)
{
    // Week numbers stay below 64, so each pair of year and week has a key of its own: week 5 of
    // 2024 gives 2024 * 64 + 5 = 129541.
    const std::int64_t key = static_cast<std::int64_t>(year) * 64 + week;
    const auto [found, isNew] = m_isoWeekMondays.try_emplace(key, 0);
    if (isNew) {
        // The day of getMondayOfIsoWeek's local midnight, counted without asking the zone.
        const std::int64_t fourthOfJanuary = dayNumberOf(year, 1, 4);
        // 4 January is always in ISO week 1, and stepping back by its weekday (Monday is 1) gives
        // that week's Monday. In 2024 it is a Thursday, so 4 + 1 - 4 is 1 January, and week 3
        // starts 14 days later, on 15 January.
        found->second =
            fourthOfJanuary + 1 - QDate(year, 1, 4).dayOfWeek() + std::int64_t{week - 1} * 7;
    }
    return found->second;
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

const QString &SeriesContext::bucketKey() const
{
    switch (axis()) {
    case XAxisType::IntraDay:
    case XAxisType::Minute:
    case XAxisType::Hour:
        return timeKey;
    case XAxisType::Category:
        return categoryKey;
    case XAxisType::Record:
        return indexKey;
    default:
        return calendarBucketKey();
    }
}

SeriesPoint SeriesContext::calendarPoint(std::int64_t day, const Value &value)
{
    return {day, calendar.localMidnight(day), value};
}

Row SeriesContext::rowOf(const SeriesPoint &point) const
{
    const bool isRecord = axis() == XAxisType::Record;
    Row row;
    row.reserve(static_cast<int>(point.children.size()) + (isRecord ? 5 : 4));
    row.append(bucketKey(), point.bucket);
    if (isRecord)
        row.append(timeKey, point.recordTime);
    row.append(valueKey, point.value);
    row.append(metric, point.value);
    row.append(variableKey, metric);
    for (const metric_query::RowEntry &child : point.children)
        row.append(child.key, child.value);
    return row;
}

widget_spec::Json SeriesContext::jsonOf(const SeriesPoint &point) const
{
    // Written directly rather than through rowOf: a series may have a hundred thousand points.
    const bool isRecord = axis() == XAxisType::Record;
    widget_spec::Json json = widget_spec::Json::object();
    auto &object = json.get_ref<widget_spec::Json::object_t &>();
    object.reserve(point.children.size() + (isRecord ? 5 : 4));
    object.emplace_back(m_bucketKeyText, valueToJson(point.bucket));
    if (isRecord)
        object.emplace_back(timeKey.toStdString(), valueToJson(point.recordTime));
    // Copied for the first key and moved for the second; the other way round, the later entry
    // would get an emptied value.
    widget_spec::Json value = valueToJson(point.value);
    object.emplace_back(m_valueKeyText, value);
    object.emplace_back(m_metricText, std::move(value));
    object.emplace_back("variable", m_metricText);
    for (const metric_query::RowEntry &child : point.children)
        object.emplace_back(child.key.toStdString(), valueToJson(child.value));
    return json;
}

void sortByOrder(SeriesPoints &points)
{
    const auto isEarlier = [](const SeriesPoint &a, const SeriesPoint &b) {
        return a.order < b.order;
    };
    // Rows mostly come in order already.
    if (!std::is_sorted(points.begin(), points.end(), isEarlier))
        std::stable_sort(points.begin(), points.end(), isEarlier);
}

void limitToRange(SeriesPoints &points, SeriesContext &context)
{
    const auto &bucketing = context.bucketing;
    if (!bucketing.rangeStart && !bucketing.rangeEnd)
        return;
    // Record and category points pass through untouched, since their order is a position and can't
    // be compared with dates.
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
    // A copy, because push_back below may move the vector's elements and leave a reference
    // dangling.
    const SeriesPoint last = points.back();
    const std::int64_t lastBucket = bucketOf(*context.endDay, context.axis());
    // On a month axis, a last point on 1 March and an end on 10 May add 1 April and 1 May. A last
    // point already in the end's bucket adds nothing.
    for (std::int64_t day = nextBucket(last.order, context.axis()); day <= lastBucket;
         day = nextBucket(day, context.axis())) {
        if (points.size() >= maxFilledPointsPerSeries) {
            reportCap(context, "the cumulative extension");
            break;
        }
        SeriesPoint point = context.calendarPoint(day, last.value);
        for (const metric_query::RowEntry &child : last.children) {
            if (!child.value.isNull())
                point.children.push_back(child);
        }
        points.push_back(std::move(point));
    }
    sortByOrder(points);
}

void fillMissingBuckets(SeriesPoints &points, SeriesContext &context)
{
    if (!context.startDay || !context.endDay || !isCalendarAxis(context.axis()))
        return;
    // The days are copied and sorted before the loop, since the points may arrive in any order and
    // grow while it runs. Added days needn't go in, as the loop visits each bucket once.
    std::vector<std::int64_t> present;
    present.reserve(points.size());
    for (const SeriesPoint &point : points)
        present.push_back(point.order);
    std::sort(present.begin(), present.end());
    const XAxisType axis = context.axis();
    const std::int64_t lastBucket = bucketOf(*context.endDay, axis);
    // With a range of days 10 to 14 on a date axis and points on 11 and 13, this adds 10, 12 and
    // 14. Without any points the whole range is filled, up to the cap.
    for (std::int64_t day = bucketOf(*context.startDay, axis); day <= lastBucket;
         day = nextBucket(day, axis)) {
        if (std::binary_search(present.begin(), present.end(), day))
            continue;
        if (points.size() >= maxFilledPointsPerSeries) {
            reportCap(context, "gap filling");
            break;
        }
        points.push_back(context.calendarPoint(day, Value()));
    }
    sortByOrder(points);
}

} // namespace tavrolo::chart_core::internal
