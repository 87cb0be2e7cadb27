#pragma once

#include "common/date_time.h"
#include "core/metric_query/metric_value.h"
#include "core/widget_spec/graph_enums.h"
#include "ui_kit/chart_core/chart_axis_scale.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace tavrolo::chart_core {

/// The raw x value of a processed row on the axis: a date-time on the time and calendar axes
/// (epoch milliseconds or ISO text in the row; now when the row has none), the category text
/// (else the row's name, else the row index), the record index.
[[nodiscard]] ChartXValueMapper graphXValueMapper(widget_spec::XAxisType axisType);

struct ChartXLabelOptions
{
    /// The theme's date pattern; none uses each axis's own pattern.
    std::optional<QString> dateFormat{};
    /// The text of a value that is neither a date nor an index.
    QString fallbackText{};
    bool omitYear = false;
};

/// The bottom-axis or tooltip-title text of an x value: "n + 1" on the record axis, a date
/// pattern, the month name or the ISO week elsewhere.
[[nodiscard]] QString formatGraphXAxisValue(const metric_query::Value &value,
                                            widget_spec::XAxisType axisType,
                                            const ChartXLabelOptions &options = {});

/// "W" and the ISO week number of the date ("W53" for 1 Jan 2021).
[[nodiscard]] QString formatWeekLabel(const common::DateTime &date);
/// The English three-letter month name, whatever the language.
[[nodiscard]] QString formatMonthLabel(const common::DateTime &date);

/// The pattern without its time fields, separators and am/pm marker; the pattern itself when
/// nothing would be left ("HH:mm" stays "HH:mm").
[[nodiscard]] QString getDateOnlyFormat(const QString &pattern);
/// The pattern without its year and the separators beside it; the pattern itself when nothing
/// would be left.
[[nodiscard]] QString stripYearFromFormat(const QString &pattern);

} // namespace tavrolo::chart_core
