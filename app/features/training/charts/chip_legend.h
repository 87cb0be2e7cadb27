#pragma once

#include "tavrolo_ui_library/chart_core/chart_legend.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>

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

/// The chips' boxes wrapped into lines of the width, each line centred when asked.
[[nodiscard]] std::vector<QRectF>
chipLegendBoxes(const std::vector<QSizeF> &sizes, double width, const ChipLegendStyle &style);

/// A painted, wrapping legend of chart series.
class ChipLegend final : public QWidget
{
    Q_OBJECT

public:
    ChipLegend(std::vector<LegendChip> chips, ChipLegendStyle style, QWidget *parent = nullptr);

    [[nodiscard]] const std::vector<LegendChip> &chips() const { return m_chips; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }

    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] std::vector<QSizeF> chipSizes() const;

    std::vector<LegendChip> m_chips;
    ChipLegendStyle m_style;
};

} // namespace tavrolo::training_charts
