#pragma once

#include "ui_kit/chart_core/chart_value_labels.h"

#include <QFont>
#include <QStaticText>

#include <memory>
#include <vector>

namespace tavrolo::charts {

/// Draws the value labels of a line's spots: a rounded box with the value above each labelled
/// spot (below when the plot's top would cut it), a ring round the highest and lowest, a small
/// dot on the others.
class ChartValueLabelDotPainter final : public chart_core::ChartDotPainter
{
public:
    /// The spots are the line's, in x order; the dots one per spot.
    ChartValueLabelDotPainter(chart_core::ChartValueLabelDots dots,
                              std::vector<chart_core::ChartSpot> spots);

    [[nodiscard]] QSizeF size(const chart_core::ChartSpot &spot) const override;
    void paint(QPainter &painter,
               QPointF center,
               const chart_core::ChartSpot &spot,
               chart_core::ArgbColor seriesColor) const override;
    [[nodiscard]] std::shared_ptr<const chart_core::ChartDotPainter>
    withSpots(std::vector<chart_core::ChartSpot> movedSpots) const override;

    /// The factory the series builders take.
    [[nodiscard]] static chart_core::ChartValueLabelPainterFactory factory();

private:
    struct Label
    {
        QStaticText text;
        QFont font;
    };

    [[nodiscard]] int indexOf(const chart_core::ChartSpot &spot) const;

    chart_core::ChartValueLabelDots m_dots;
    std::vector<chart_core::ChartSpot> m_spots;
    /// Laid out once, by spot index; none for unlabelled spots.
    std::vector<std::optional<Label>> m_labels;
};

} // namespace tavrolo::charts
