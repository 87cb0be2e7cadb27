#include "ui_kit/clock_graph/clock_graph_clustering.h"

#include "common/local_calendar.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace tavrolo::clock_graph::clustering {

namespace {

struct ClusterInput
{
    common::DateTime time;
    ArgbColor color;
    QString label;
};

ClockGraphCluster summarise(const std::vector<ClusterInput> &bucket,
                            std::size_t total,
                            const QString &variable,
                            common::LocalCalendar &calendar)
{
    const ClusterInput &first = bucket.front();
    common::DateTime minTime = first.time;
    common::DateTime maxTime = first.time;
    long long minuteSum = 0;
    for (const ClusterInput &item : bucket) {
        minTime = std::min(minTime, item.time);
        maxTime = std::max(maxTime, item.time);
        const common::CalendarFields fields = calendar.fields(item.time);
        minuteSum += fields.hour * 60 + fields.minute;
    }
    const double mean = static_cast<double>(minuteSum) / static_cast<double>(bucket.size());
    // A bucket never spans an hour boundary past 23:59, so the carry stays inside the day.
    const int minuteOfDay = static_cast<int>(std::floor(mean / 60.0)) * 60
                            + static_cast<int>(std::round(std::fmod(mean, 60.0)));
    const common::CalendarFields date = calendar.fields(first.time);
    return {.time = calendar.localDateTime(
                date.year, date.month, date.day, minuteOfDay / 60, minuteOfDay % 60),
            .minTime = minTime,
            .maxTime = maxTime,
            .intensity = static_cast<double>(bucket.size()) / static_cast<double>(total),
            .count = static_cast<int>(bucket.size()),
            .variable = variable,
            .color = first.color,
            .label = first.label};
}

std::vector<ClockGraphCluster> clusterInputs(const std::vector<ClusterInput> &inputs,
                                             const QString &variable)
{
    common::LocalCalendar calendar;
    std::vector<std::vector<ClusterInput>> buckets;
    std::map<int, std::size_t> indexOfBucket;
    for (const ClusterInput &input : inputs) {
        const common::CalendarFields fields = calendar.fields(input.time);
        const int bucket = (fields.hour * 60 + fields.minute) / 30;
        const auto [found, inserted] = indexOfBucket.try_emplace(bucket, buckets.size());
        if (inserted)
            buckets.emplace_back();
        buckets[found->second].push_back(input);
    }
    std::vector<ClockGraphCluster> clusters;
    clusters.reserve(buckets.size());
    for (const auto &bucket : buckets)
        clusters.push_back(summarise(bucket, inputs.size(), variable, calendar));
    return clusters;
}

} // namespace

std::vector<ClockGraphCluster> clusterTimePoints(const std::vector<ClockGraphPoint> &points)
{
    std::vector<ClusterInput> inputs;
    for (const ClockGraphPoint &point : points)
        inputs.push_back({point.time, point.color, point.label});
    return clusterInputs(inputs, timePointsVariable);
}

std::vector<ClockGraphCluster> clusterTimeRanges(const std::vector<ClockGraphRange> &ranges)
{
    std::vector<ClusterInput> inputs;
    for (const ClockGraphRange &range : ranges)
        inputs.push_back({range.time, range.color, range.label});
    return clusterInputs(inputs, timeRangesVariable);
}

} // namespace tavrolo::clock_graph::clustering
