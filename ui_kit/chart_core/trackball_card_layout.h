#pragma once

#include <QPointF>
#include <QSizeF>

#include <optional>

namespace tavrolo::chart_core {

/// Where the trackball's tooltip card goes: beside the trackball line, inside the plot area.
/// The inputs are the line's x in the overlay and the plot's insets; the layout is redone
/// whenever one of them changes (compare with ==).
struct TrackballCardLayout
{
    double anchorX = 0.0;
    double leftInset = 0.0;
    double rightInset = 0.0;
    double bottomInset = 0.0;

    /// The x of the trackball line: the hovered x's place between minX and maxX on the plot.
    [[nodiscard]] static double anchorXFor(double overlayWidth,
                                           double hoveredX,
                                           double minX,
                                           double maxX,
                                           double leftInset,
                                           double rightInset);

    /// The line's x, or none when nothing is hovered or the x range is empty (maxX <= minX).
    [[nodiscard]] static std::optional<double> lineXFor(double overlayWidth,
                                                        std::optional<double> hoveredX,
                                                        double minX,
                                                        double maxX,
                                                        double leftInset,
                                                        double rightInset);

    /// The largest card: at most 300 wide and the plot's width, the overlay's height.
    [[nodiscard]] QSizeF maxCardSize(QSizeF overlaySize) const;
    /// 8 pixels right of the line, or left of it when the card would leave the plot; 8 pixels
    /// below the top unless the card is too tall for that.
    [[nodiscard]] QPointF cardPosition(QSizeF overlaySize, QSizeF cardSize) const;

    bool operator==(const TrackballCardLayout &) const = default;
};

} // namespace tavrolo::chart_core
