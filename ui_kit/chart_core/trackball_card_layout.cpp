/*
 * Turns a hovered chart x into a pixel position and places a card of a given size next to it. The
 * static functions map the hover to the line's x, which is what anchorX holds for the two card
 * methods. Nothing is kept beyond the struct's four numbers, so equal inputs give equal places.
 */
#include "ui_kit/chart_core/trackball_card_layout.h"

#include <algorithm>

namespace tavrolo::chart_core {

namespace {

constexpr double cardGap = 8.0;
constexpr double maxCardWidth = 300.0;

// value within [low, high]; low wins when the bounds cross.
double within(double value, double low, double high)
{
    return std::max(low, std::min(value, high));
}

} // namespace

double TrackballCardLayout::anchorXFor(double overlayWidth,
                                       double hoveredX,
                                       double minX,
                                       double maxX,
                                       double leftInset,
                                       double rightInset)
{
    // At least 1 pixel, so insets wider than the overlay can't reverse the mapping. With width 400
    // and insets 40 and 10 the plot is 350 wide, and x 5 in 0..10 lands at 40 + 0.5 * 350 = 215.
    const double plotWidth = std::max(overlayWidth - leftInset - rightInset, 1.0);
    const double t = maxX > minX ? within((hoveredX - minX) / (maxX - minX), 0.0, 1.0) : 0.0;
    return leftInset + t * plotWidth;
}

std::optional<double> TrackballCardLayout::lineXFor(double overlayWidth,
                                                    std::optional<double> hoveredX,
                                                    double minX,
                                                    double maxX,
                                                    double leftInset,
                                                    double rightInset)
{
    if (!hoveredX || !(maxX > minX))
        return std::nullopt;
    return anchorXFor(overlayWidth, *hoveredX, minX, maxX, leftInset, rightInset);
}

QSizeF TrackballCardLayout::maxCardSize(QSizeF overlaySize) const
{
    const double width = overlaySize.width();
    const double plotWidth = std::min(std::max(width - leftInset - rightInset, 0.0), width);
    return {std::min(maxCardWidth, plotWidth), overlaySize.height()};
}

QPointF TrackballCardLayout::cardPosition(QSizeF overlaySize, QSizeF cardSize) const
{
    const double width = overlaySize.width();
    const double height = overlaySize.height();
    // With width 400, insets 40 and 10, a card 150 wide and the line at 300, the right side would
    // end at 458, past 390, so the card moves to 300 - 8 - 150 = 142.
    double x = anchorX + cardGap;
    if (x + cardSize.width() > width - rightInset)
        x = anchorX - cardGap - cardSize.width();
    // Never below leftInset, so a card wider than the plot starts at the plot's left edge and runs
    // over on the right.
    const double highestX = within(width - rightInset - cardSize.width(), leftInset, width);
    x = within(x, leftInset, highestX);
    const double lowestY = within(height - bottomInset - cardSize.height(), 0.0, height);
    return {x, within(cardGap, 0.0, lowestY)};
}

} // namespace tavrolo::chart_core
