/*
 * Mends two things in a widget spec that has been read: a chart's two time ranges that disagree,
 * and a table without its date column. The functions do not depend on each other. Both leave their
 * argument alone and return a changed copy, or the spec as it came when the repair does not apply.
 */
#include "features/agent/generated_widget_repairs.h"

#include "logging/log_manager.h"

#include <algorithm>

namespace tavrolo::agent {

namespace {

// An absent dataset equals neither name, so it gives no column, like an unknown one.
std::optional<QString> dateColumnOf(const std::optional<QString> &dataset)
{
    if (dataset == QStringLiteral("sleep"))
        return QStringLiteral("sleep.calendar_date");
    if (dataset == QStringLiteral("training"))
        return QStringLiteral("training.start_time");
    return std::nullopt;
}

} // namespace

widget_spec::TavroloWidgetSpecV2
normalizeGeneratedWidgetTimeRanges(const widget_spec::TavroloWidgetSpecV2 &widget,
                                   const QString &source)
{
    if (widget.view() != widget_spec::WidgetView::Chart)
        return widget;
    const auto *query = widget.data().as<widget_spec::MetricsQueryData>();
    // Without a range of its own the query has nothing to disagree with, and equal ranges need
    // neither a copy nor a warning.
    if (!query || !query->timeRange || *query->timeRange == widget.timeRange())
        return widget;
    logging::getLogger().warning(
        source
        + QStringLiteral(": Found conflicting chart time ranges; aligning widget.timeRange to "
                         "data.timeRange. widget.timeRange=")
        + widget.timeRange().toString() + QStringLiteral(", data.timeRange=")
        + query->timeRange->toString());
    return widget.copyWith({.timeRange = *query->timeRange});
}

widget_spec::TavroloWidgetSpecV2
ensureMandatoryDateColumn(const widget_spec::TavroloWidgetSpecV2 &spec)
{
    const auto *table = spec.presentation().as<widget_spec::TablePresentation>();
    const auto *query = spec.data().as<widget_spec::MetricsQueryData>();
    if (!table || !query)
        return spec;
    const std::optional<QString> column = dateColumnOf(query->dataset);
    // The column may stand at any position, so a second run adds nothing and a date column further
    // back is not moved.
    if (!column || std::ranges::find(table->columns, *column) != table->columns.end())
        return spec;
    return spec.copyWith({.presentation = table->copyWith([&column](auto &changed) {
        // For a training table the columns a, b become training.start_time, a, b.
        changed.columns.insert(changed.columns.begin(), *column);
    })});
}

} // namespace tavrolo::agent
