#pragma once

#include "common/local_calendar.h"
#include "core/metric_query/metric_value.h"
#include "ui_kit/chart_core/series_data_processor.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tavrolo::chart_core::internal {

/// A failure while bucketing a series; caught where the series is processed.
struct SeriesFailure
{
    QString message;
};

/// One processed row, kept compact until it is written out: its place on the x axis (the
/// local day number of a calendar bucket, the microseconds of a time bucket, the position of a
/// record or category), the bucket entry's value, the series value and the children's entries.
struct SeriesPoint
{
    std::int64_t order = 0;
    metric_query::Value bucket;
    metric_query::Value value;
    /// The row's date on the record axis.
    metric_query::Value recordTime{};
    std::vector<metric_query::RowEntry> children{};
};

using SeriesPoints = std::vector<SeriesPoint>;

inline const QString dateKey = QStringLiteral("date");
inline const QString weekKey = QStringLiteral("week");
inline const QString monthKey = QStringLiteral("month");
inline const QString timeKey = QStringLiteral("time");
inline const QString categoryKey = QStringLiteral("category");
inline const QString indexKey = QStringLiteral("index");
inline const QString variableKey = QStringLiteral("variable");

/// What every step of one series run reads, and the calendar cache they share.
struct SeriesContext
{
    SeriesContext(const SeriesBucketing &bucketing, int anchorYear);

    const SeriesBucketing &bucketing;
    /// M: the series' metric.
    QString metric;
    /// M.C: the series value key without preference.
    QString valueKey;
    int anchorYear;
    std::optional<int> yearShift;
    std::optional<std::int64_t> startDay;
    std::optional<std::int64_t> endDay;
    common::LocalCalendar calendar;

    [[nodiscard]] widget_spec::XAxisType axis() const { return bucketing.xAxisType; }

    /// The bucket entry name of a calendar axis ("date", "week" or "month").
    [[nodiscard]] const QString &calendarBucketKey() const;
    /// The day of the Monday of an ISO week (getMondayOfIsoWeek), remembered per week.
    [[nodiscard]] std::int64_t isoWeekMonday(int week, int year);
    /// The bucket entry's name on this axis ("index" on the record axis).
    [[nodiscard]] const QString &bucketKey() const;
    /// A point of a calendar bucket with the given value under M.C and M.
    [[nodiscard]] SeriesPoint calendarPoint(std::int64_t day, const metric_query::Value &value);
    /// The processed row of a point: bucket entry ("time" after "index" on the record axis),
    /// M.C, M, "variable", then the children.
    [[nodiscard]] metric_query::Row rowOf(const SeriesPoint &point) const;
    /// The same as a JSON object (see rowToJson).
    [[nodiscard]] widget_spec::Json jsonOf(const SeriesPoint &point) const;

private:
    [[nodiscard]] std::optional<int> anchoredYearShift();

    std::unordered_map<std::int64_t, std::int64_t> m_isoWeekMondays;
    std::string m_bucketKeyText;
    std::string m_valueKeyText;
    std::string m_metricText;
};

/// Days since 1970-01-01 of a calendar date.
[[nodiscard]] std::int64_t dayNumberOf(int year, int month, int day);
/// The Monday of the week (Monday to Sunday) of a day.
[[nodiscard]] std::int64_t mondayOf(std::int64_t day);
/// The first day of the month of a day, and of the month after it.
[[nodiscard]] std::int64_t firstOfMonth(std::int64_t day);
[[nodiscard]] std::int64_t firstOfNextMonth(std::int64_t day);
/// The first day of the axis' bucket that holds a day: its Monday on a week axis, the first of
/// its month on a month axis, else the day itself.
[[nodiscard]] std::int64_t bucketOf(std::int64_t day, widget_spec::XAxisType axis);

/// Sorts points by their place on the x axis, keeping the order of equal places.
void sortByOrder(SeriesPoints &points);

/// Steps 5 and 6: the processed points of the rows, sorted.
[[nodiscard]] SeriesPoints bucketRows(const metric_query::Rows &rows, SeriesContext &context);

/// Step 7: drops the points outside the series' range.
void limitToRange(SeriesPoints &points, SeriesContext &context);

/// Step 8: carries the last total of a cumulative series on to the end of the range.
void extendCumulative(SeriesPoints &points, SeriesContext &context);

/// Adds an empty point for every bucket of the range on the calendar axis that no point holds
/// (all points stay), then sorts; nothing without both ends of the range.
void fillMissingBuckets(SeriesPoints &points, SeriesContext &context);

} // namespace tavrolo::chart_core::internal
