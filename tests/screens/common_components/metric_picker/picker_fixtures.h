/*
 * Supplies the metric values shared by the picker's tests, along with a helper that reduces a
 * metric list to its variables. The functions are inline because several test sources include this
 * header.
 */
#pragma once

#include "screens/common_components/metric_picker/metric_picker_rows.h"

#include <QStringList>

#include <vector>

namespace tavrolo::metric_picker {

inline TavroloQuerableMetric
pickerMetric(const char *variable, const char *description = "", bool producedByTavrolo = false)
{
    TavroloQuerableMetric metric;
    metric.variable = QString::fromUtf8(variable);
    metric.description = QString::fromUtf8(description);
    metric.producedByTavrolo = producedByTavrolo;
    return metric;
}

/// A few metrics of both groups, with descriptions, as the picker tests and the screenshots
/// offer them.
inline std::vector<TavroloQuerableMetric> pickerFixtureMetrics()
{
    // Not sorted by variable, so a sorted result shows that the code under test did the sorting.
    // Four of the seven match "hr"; adding or renaming such an entry changes the expected search
    // results.
    return {pickerMetric("training.hr_average", "Average heart rate of a session", true),
            pickerMetric("sleep.hr_average", "Average heart rate while asleep"),
            pickerMetric("activity.daily_hr_average", "Daily average heart rate"),
            pickerMetric("sleep.hrv_average", "Average heart rate variability", true),
            pickerMetric("training.distance", "Distance of a session"),
            pickerMetric("custom.my_load", "My own load formula"),
            pickerMetric("garmin.training.distance", "Distance recorded by Garmin")};
}

// Keeps order and duplicates, so one comparison checks both the content and the order of a list.
inline QStringList variablesOf(const std::vector<TavroloQuerableMetric> &metrics)
{
    QStringList variables;
    for (const TavroloQuerableMetric &metric : metrics)
        variables << metric.variable;
    return variables;
}

} // namespace tavrolo::metric_picker
