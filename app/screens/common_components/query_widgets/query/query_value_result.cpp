/*
 * Turns query rows into the one number of a single-value widget in two stages: rows are summed per
 * period, then the period sums are reduced by the calculation type. The type therefore acts on
 * whole days, weeks or months and not on single rows.
 */
#include "screens/common_components/query_widgets/query/query_value_result.h"

#include "common/number_list.h"
#include "core/metric_query/row_dates.h"
#include "core/metric_query/row_values.h"

#include <QDate>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace tavrolo::query_widgets {

using widget_spec::CalculationTimeType;
using widget_spec::CalculationType;

double getSumForNumberList(std::span<const double> values)
{
    double sum = 0.0;
    for (const double value : values)
        if (std::isfinite(value))
            sum += value;
    return sum;
}

double getMinForNumberList(std::span<const double> values)
{
    return common::getMinForNumberList(values);
}

double getMaxForNumberList(std::span<const double> values)
{
    return common::getMaxForNumberList(values);
}

double getAverageForNumberList(std::span<const double> values)
{
    // The entries 10, NaN and 20 give 30 / 3 = 10, not 15. The empty check avoids 0 / 0, which
    // would be NaN.
    if (values.empty())
        return 0.0;
    return getSumForNumberList(values) / static_cast<double>(values.size());
}

double reduceNumberList(CalculationType type, std::span<const double> values)
{
    switch (type) {
    case CalculationType::Average:
        return getAverageForNumberList(values);
    case CalculationType::Min:
        return getMinForNumberList(values);
    case CalculationType::Max:
        return getMaxForNumberList(values);
    case CalculationType::Sum:
    case CalculationType::Cumulative:
        break;
    }
    return getSumForNumberList(values);
}

namespace {

QDate bucketOf(QDate day, CalculationTimeType timeType)
{
    switch (timeType) {
    case CalculationTimeType::Daily:
        break;
    case CalculationTimeType::Weekly:
        // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so a Wednesday moves by 1 - 3 = -2
        // days and a Sunday by -6, both to the Monday before.
        return day.addDays(1 - day.dayOfWeek());
    case CalculationTimeType::Monthly:
        return QDate(day.year(), day.month(), 1);
    }
    return day;
}

} // namespace

graph::TextQueryVariableResult
textQueryResultFromRows(const metric_query::Rows &rows,
                        const content_widgets::QueryValueMetric &metric)
{
    struct Dated
    {
        QDate bucket;
        // Points into the caller's rows, which outlive this list.
        const metric_query::Row *row;
    };

    std::vector<Dated> dated;
    for (const metric_query::Row &row : rows) {
        const metric_query::Value *value = row.find(metric.metric);
        // Tested before the date is read, so a row without the metric may lack a date and does not
        // throw.
        if (value == nullptr || value->isNull())
            continue;
        auto date = metric_query::getSuitableDateTimeFromDataPoint(row);
        if (date.isFailure())
            throw std::runtime_error(date.error().message.toStdString());
        if (!date.value())
            throw std::runtime_error("A row of " + metric.metric.toStdString()
                                     + " has no readable date");
        // The day is taken after the conversion to local time, so an instant late in the UTC
        // evening can belong to the next day's bucket.
        dated.push_back({bucketOf(date.value()->toLocal().date(), metric.timeType), &row});
    }

    const auto buckets =
        metric_query::groupBy<QDate>(dated, [](const Dated &item) { return item.bucket; });
    std::vector<double> sums;
    sums.reserve(buckets.size());
    for (const auto &[bucket, members] : buckets) {
        metric_query::Rows bucketRows;
        bucketRows.reserve(members.size());
        for (const Dated &member : members)
            bucketRows.push_back(*member.row);
        sums.push_back(metric_query::getSumForVariable(metric.metric, bucketRows));
    }

    // With daily buckets, rows of 4 and 6 on one day and 20 on the next give the sums 10 and 20:
    // Average yields 15, Max 20 and Sum 30, and the count is 3.
    double result = reduceNumberList(metric.type, sums);
    // Adding finite sums can still overflow to positive infinity, which is reported as 0.
    if (result == std::numeric_limits<double>::infinity())
        result = 0.0;
    return {.resultValue = result, .itemCountForResult = static_cast<std::int64_t>(dated.size())};
}

} // namespace tavrolo::query_widgets
