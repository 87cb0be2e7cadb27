#pragma once

#include "common/date_time.h"

#include <QString>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

// The chart hover bus as the charts use it; the graph widget provides the bus and registers it.
namespace tavrolo::training_providers {

/// The hover state of one chart; the bus moves or hides the chart's indicator through it.
class ChartHoverController
{
public:
    virtual ~ChartHoverController() = default;

    /// Hovers x (epoch milliseconds), marked as clamped into this chart's range.
    virtual void showAtXClamped(bool clamped, double x) = 0;
    /// Hovers the chart's x value nearest to the instant.
    virtual void showAtDomainValue(const common::DateTime &dateTime) = 0;
    /// Hides the indicator; nothing happens when none is shown.
    virtual void hide() = 0;
};

/// How subscribers line up: by wall-clock time, or by time elapsed since their own start.
/// Reserved is used by no chart; its events move nothing.
enum class ChartAxisType { DateTime, Reserved, Elapsed };

/// "ChartAxisType.dateTime", "ChartAxisType.reserved", "ChartAxisType.elapsed".
[[nodiscard]] QString toString(ChartAxisType axisType);

struct ChartSubscription
{
    QString chartId;
    ChartAxisType axisType = ChartAxisType::Elapsed;
    std::shared_ptr<ChartHoverController> hoverController;
    /// The origin of elapsed events.
    std::optional<common::DateTime> startTime;
    /// Elapsed events past it are clamped into the chart.
    std::optional<common::DateTime> endTime;
};

/// "ChartSubscription(chartId: …, axisType: ChartAxisType.…)".
[[nodiscard]] QString toString(const ChartSubscription &subscription);

struct ChartHoverEvent
{
    QString sourceChartId;
    ChartAxisType axisType = ChartAxisType::Elapsed;
    /// A duration on the elapsed axis, a date-time on the date-time axis; another kind is
    /// ignored.
    std::variant<std::chrono::milliseconds, common::DateTime> x;
    double y = 0.0;
};

/// "ChartHoverEvent(source: …, axisType: …, x: …, y: …)".
[[nodiscard]] QString toString(const ChartHoverEvent &event);

/// Subscriptions in the order their chart ids were first subscribed.
using ChartSubscriptions = std::vector<ChartSubscription>;

class ChartHoverBus
{
public:
    virtual ~ChartHoverBus() = default;
    /// Stores the subscription under its chart id, replacing an earlier one in its place.
    virtual void subscribe(ChartSubscription subscription) = 0;
    /// Removes the subscription; clears the active chart when it is that chart.
    virtual void unsubscribe(const QString &chartId) = 0;
    /// Makes the chart the active one and hides the indicators of all other charts.
    virtual void setActiveChart(const QString &chartId) = 0;
    /// Clears the active chart when it is that chart; hides every indicator in any case.
    virtual void clearActiveChart(const QString &chartId) = 0;
    /// Forwards the event to the other subscribers of its axis type, at the next turn of the
    /// event loop, when its source is the active chart.
    virtual void publishHover(ChartHoverEvent event) = 0;
    /// A copy: later changes of the bus do not show in it.
    [[nodiscard]] virtual ChartSubscriptions subscribers() const = 0;
};

} // namespace tavrolo::training_providers
