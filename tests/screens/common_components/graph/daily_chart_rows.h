#pragma once

// One day of a series as the chart receives it from the query and the processor.
#include "ui_kit/chart_core/row_json.h"
#include "ui_kit/chart_core/tavrolo_variable_with_data.h"

#include <QDate>

#include <string>

namespace tavrolo::graph {

/// Appends `value` on `day` to `series`: the raw row of its metric and the processed row of
/// its sum, both dated by the ISO day.
inline void appendDayRows(chart_core::TavroloVariableWithData &series,
                          const QDate &day,
                          const widget_spec::Json &value)
{
    const std::string date = day.toString(Qt::ISODate).toStdString();
    const std::string metric = series.variable.metric.toStdString();
    series.data.push_back(
        chart_core::rowFromJson(widget_spec::Json{{"date", date}, {metric, value}}));
    series.seriesData.push_back(widget_spec::Json{{"date", date}, {metric + ".sum", value}});
}

} // namespace tavrolo::graph
