#pragma once

#include "core/widget_spec/argb_color.h"
#include "core/widget_spec/graph_enums.h"
#include "core/widget_spec/model_read_error.h"
#include "ui_kit/chart_core/tavrolo_variable_with_data.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace tavrolo::chart_core {

using widget_spec::ArgbColor;

struct ChartTag
{
    QString name{};
    ArgbColor color{};

    bool operator==(const ChartTag &) const = default;
};

/// The colour of a tag's colour text as the kit reads it; blue where it gives none.
[[nodiscard]] ArgbColor parseTagColor(std::optional<QStringView> text);

/// The tags of the unprocessed rows of a chart's series, indexed by their x once per build, so
/// the tooltip finds the tags at a hovered x without walking every row.
class ChartTagIndex final
{
public:
    /// xField names the row entry of a category axis.
    ChartTagIndex(std::span<const chart_core::TavroloVariableWithData> seriesList,
                  widget_spec::XAxisType axisType,
                  const std::optional<QString> &xField);

    /// The tags of the rows at the raw x value in series and row order, each name once with
    /// the colour of its first row. On the date axis rows of the same local day match.
    [[nodiscard]] std::vector<ChartTag> tagsAt(const widget_spec::Json &xValue) const;
    /// The tags at the x value a row holds under the axis's x key.
    [[nodiscard]] std::vector<ChartTag> tagsAtRow(const widget_spec::Json &row) const;

private:
    // The tags of one row in their order, names possibly repeated.
    using RowTags = std::vector<ChartTag>;

    void addRawRow(const metric_query::Row &row);
    void addRow(const widget_spec::Json &row, std::size_t ordinal);

    widget_spec::XAxisType m_axisType;
    std::string m_xKey;
    std::vector<RowTags> m_rowTags;
    std::map<std::int64_t, std::vector<std::size_t>> m_rowsByDay;
    std::map<widget_spec::Json, std::vector<std::size_t>> m_rowsByValue;
};

/// The row's x value under the axis's key ("date", "week", the category field, "index", ...);
/// none when the row has none or a category axis names no field.
[[nodiscard]] std::optional<widget_spec::Json>
xValueFromDataPoint(const widget_spec::Json &row,
                    widget_spec::XAxisType axisType,
                    const std::optional<QString> &xField);

/// The tags at a hovered x over all series (an index built for one look-up).
[[nodiscard]] std::vector<ChartTag>
getTagsForXValue(std::span<const chart_core::TavroloVariableWithData> seriesList,
                 const widget_spec::Json &xValue,
                 widget_spec::XAxisType axisType,
                 const std::optional<QString> &xField);

} // namespace tavrolo::chart_core
