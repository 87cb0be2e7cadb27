/*
 * Gives text forms of the chart hover types. The subscription and event texts embed the axis
 * type's text, so a change to that shows in all of them.
 */
#include "features/training/providers/chart_hover_bus.h"

#include "common/number_format.h"

namespace tavrolo::training_providers {

QString toString(ChartAxisType axisType)
{
    switch (axisType) {
    case ChartAxisType::DateTime:
        return QStringLiteral("ChartAxisType.dateTime");
    case ChartAxisType::Reserved:
        return QStringLiteral("ChartAxisType.reserved");
    case ChartAxisType::Elapsed:
        // Shares the return after the switch, which also covers a value outside the enumerators.
        break;
    }
    return QStringLiteral("ChartAxisType.elapsed");
}

QString toString(const ChartSubscription &subscription)
{
    return QStringLiteral("ChartSubscription(chartId: ") + subscription.chartId
           + QStringLiteral(", axisType: ") + toString(subscription.axisType) + QStringLiteral(")");
}

QString toString(const ChartHoverEvent &event)
{
    // The variant's held type decides the form, whatever axisType says: a date prints as a date,
    // and 1500 milliseconds as "1500 ms".
    const QString x = std::holds_alternative<common::DateTime>(event.x)
                          ? std::get<common::DateTime>(event.x).toString()
                          : QString::number(std::get<std::chrono::milliseconds>(event.x).count())
                                + QStringLiteral(" ms");
    return QStringLiteral("ChartHoverEvent(source: ") + event.sourceChartId
           + QStringLiteral(", axisType: ") + toString(event.axisType) + QStringLiteral(", x: ") + x
           + QStringLiteral(", y: ") + common::formatDoubleShortest(event.y) + QStringLiteral(")");
}

} // namespace tavrolo::training_providers
