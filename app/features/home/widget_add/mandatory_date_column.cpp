/*
 * Makes sure table widgets over the sleep or training dataset include that dataset's date column.
 * Specs that need no change are returned as they are.
 */
#include "features/home/widget_add/mandatory_date_column.h"

#include <algorithm>

namespace tavrolo::home_widget_add {

namespace {

// An unset or other dataset has no mandatory column.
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
ensureMandatoryDateColumn(const widget_spec::TavroloWidgetSpecV2 &spec)
{
    const auto *table = spec.presentation().as<widget_spec::TablePresentation>();
    const auto *query = spec.data().as<widget_spec::MetricsQueryData>();
    if (!table || !query)
        return spec;
    const std::optional<QString> column = dateColumnOf(query->dataset);
    // A column already present keeps its position and is not added twice.
    if (!column || std::ranges::find(table->columns, *column) != table->columns.end())
        return spec;
    // The change goes into a copy, with the date column first.
    return spec.copyWith({.presentation = table->copyWith([&column](auto &changed) {
        changed.columns.insert(changed.columns.begin(), *column);
    })});
}

} // namespace tavrolo::home_widget_add
