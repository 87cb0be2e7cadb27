#pragma once

#include "ui_kit/chart_core/chart_legend.h"
#include "ui_kit/kit/flow_row_widget.h"

#include <QColor>
#include <QString>

#include <optional>
#include <vector>

namespace tavrolo::training_charts {

enum class ChipMark { None, Glyph, Circle };

/// One entry of a chip legend: a mark in the series colour and its label.
struct LegendChip
{
    ChipMark mark = ChipMark::Glyph;
    chart_core::LegendGlyph glyph = chart_core::LegendGlyph::SmoothLine;
    QColor color{};
    QString label{};
    QSizeF markSize{14, 10};
    /// Drawn in the axis text style (tabular digits) instead of the label style.
    bool axisText = false;
};

struct ChipLegendStyle
{
    double spacing = 12.0;
    double runSpacing = 6.0;
    /// Between the mark and the label.
    double gap = 6.0;
    bool centred = false;
};

/// A painted, wrapping legend of chart series.
class ChipLegend final : public kit::FlowRowWidget
{
    Q_OBJECT

public:
    ChipLegend(std::vector<LegendChip> chips, ChipLegendStyle style, QWidget *parent = nullptr);

    [[nodiscard]] const std::vector<LegendChip> &chips() const { return m_chips; }

protected:
    [[nodiscard]] std::vector<QSizeF> itemSizes(double width) const override;
    /// Its own width, at least 240.
    [[nodiscard]] int preferredWidth() const override;
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<LegendChip> m_chips;
    double m_markGap;
};

} // namespace tavrolo::training_charts
