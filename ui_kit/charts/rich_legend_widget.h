#pragma once

#include "core/widget_spec/chart_enums.h"
#include "ui_kit/chart_core/chart_legend.h"

#include <QWidget>

class QPainter;

#include <optional>
#include <vector>

namespace tavrolo::charts {

/// The table legend under a roomy chart: one row per series (children of a composite series
/// each get one) with its glyph, name and minimum, average and maximum; at most maxRows rows,
/// the last of them counting the series left out. Rows are named
/// "legend-item-<style>-<i>", the count "legend-more".
class RichLegendWidget final : public QWidget
{
    Q_OBJECT

public:
    explicit RichLegendWidget(QWidget *parent = nullptr);

    void setSeries(const std::vector<chart_core::TavroloVariableWithData> &series,
                   widget_spec::GraphLegendStyle style,
                   std::optional<int> maxRows);

    [[nodiscard]] const std::vector<chart_core::TavroloVariableWithData> &entries() const
    {
        return m_entries;
    }

    /// Columns and rows at the current width.
    [[nodiscard]] chart_core::RichLegendLayout legendLayout() const;
    /// The text of an entry's statistic as drawn.
    [[nodiscard]] QString statisticText(int entry, chart_core::LegendStatistic statistic) const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuildRows();
    void paintEntryRow(QPainter &painter,
                       const chart_core::RichLegendLayout &layout,
                       int index,
                       double top) const;
    void placeRows();

    std::vector<chart_core::TavroloVariableWithData> m_entries{};
    widget_spec::GraphLegendStyle m_style = widget_spec::GraphLegendStyle::Classic;
    std::optional<int> m_maxRows{};
    std::vector<QWidget *> m_rows{};
};

} // namespace tavrolo::charts
