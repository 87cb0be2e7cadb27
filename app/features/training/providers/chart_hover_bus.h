#pragma once

#include "common/date_time.h"

#include <QString>

#include <chrono>
#include <memory>
#include <variant>

// What the session charts use of the graph widget's hover bus; the graph subsystem provides
// the bus and registers it.
namespace tavrolo::training_providers {

/// The hover state of one chart; the bus moves or hides the chart's indicator through it.
class FlChartHoverController
{
public:
    virtual ~FlChartHoverController() = default;
};

/// How subscribers line up: by wall-clock time, or by time elapsed since their own start.
enum class ChartAxisType { DateTime, Elapsed };

struct ChartSubscription
{
    QString chartId;
    ChartAxisType axisType = ChartAxisType::Elapsed;
    std::shared_ptr<FlChartHoverController> hoverController;
    common::DateTime startTime;
    common::DateTime endTime;
};

struct ChartHoverEvent
{
    QString sourceChartId;
    ChartAxisType axisType = ChartAxisType::Elapsed;
    /// A duration on the elapsed axis, a date-time on the date-time axis.
    std::variant<std::chrono::milliseconds, common::DateTime> x;
    double y = 0.0;
};

class ChartHoverBus
{
public:
    virtual ~ChartHoverBus() = default;
    /// Stores the subscription under its chart id, replacing an earlier one.
    virtual void subscribe(ChartSubscription subscription) = 0;
    /// Removes the subscription; clears the active chart when it is that chart.
    virtual void unsubscribe(const QString &chartId) = 0;
    /// Forwards the event to the other subscribers of its axis type when its source is the
    /// active chart.
    virtual void publishHover(ChartHoverEvent event) = 0;
};

} // namespace tavrolo::training_providers
