/*
 * Chooses which points of a line get a value label and works out where each label box goes. The
 * first part finds the extremes and builds one dot entry per spot; the second computes the box
 * position and the space a dot needs with its label. Both geometry functions use the same padding
 * and gap, so measured and drawn sizes agree.
 */
#include "ui_kit/chart_core/chart_value_labels.h"

#include "ui_kit/chart_core/internal/chart_colors.h"
#include "ui_kit/kit_core/format_utils.h"

#include <algorithm>

namespace tavrolo::chart_core {
namespace {

constexpr double labelPaddingX = 3.0;
constexpr double labelPaddingY = 1.5;
constexpr double labelGap = 3.0;
constexpr double labelBackgroundOpacity = 0.9;

QSizeF labelBoxSize(QSizeF textSize)
{
    return {textSize.width() + 2 * labelPaddingX, textSize.height() + 2 * labelPaddingY};
}

} // namespace

std::vector<int> chartExtremeIndices(std::span<const ChartSpot> spots)
{
    if (spots.empty())
        return {};
    // Strict comparisons keep the first of equal values, and the lowest is listed before the
    // highest: y values 4, 1, 7, 1 give {1, 2}. A flat line gives only {0}. The list must not be
    // empty here.
    int lowest = 0;
    int highest = 0;
    for (int i = 1; i < static_cast<int>(spots.size()); ++i) {
        const double y = spots[static_cast<std::size_t>(i)].y;
        if (y < spots[static_cast<std::size_t>(lowest)].y)
            lowest = i;
        if (y > spots[static_cast<std::size_t>(highest)].y)
            highest = i;
    }
    if (lowest == highest)
        return {lowest};
    return {lowest, highest};
}

std::optional<ChartValueLabelDots> chartValueLabelDots(std::span<const ChartSpot> spots,
                                                       const widget_spec::TavroloVariable &series,
                                                       bool showDots,
                                                       const ChartValueLabelColors &colors)
{
    if (series.valueLabelMode == widget_spec::GraphValueLabelMode::Off || spots.empty())
        return std::nullopt;
    const bool labelAll = series.valueLabelMode == widget_spec::GraphValueLabelMode::All;
    // Left empty when every point is labelled, so in that mode no dot is emphasised.
    const std::vector<int> extremes = labelAll ? std::vector<int>{} : chartExtremeIndices(spots);
    ChartValueLabelDots result{
        .textColor = colors.onSurface,
        .backgroundColor = internal::colorWithOpacity(colors.surface, labelBackgroundOpacity)};
    result.dots.reserve(spots.size());
    for (int i = 0; i < static_cast<int>(spots.size()); ++i) {
        const bool extreme = std::ranges::find(extremes, i) != extremes.end();
        if (!labelAll && !extreme) {
            // An empty entry holds the place of an unlabelled spot, so dots[i] always belongs to
            // spots[i].
            result.dots.push_back({});
            continue;
        }
        const double y = spots[static_cast<std::size_t>(i)].y;
        result.dots.push_back({.text = kit_core::attemptToFormatVariableData(series.metric, y),
                               .emphasised = extreme,
                               .showDot = showDots});
    }
    return result;
}

double valueLabelDotRadius(bool emphasised)
{
    return emphasised ? 2.0 : 1.25;
}

QRectF
valueLabelBox(QPointF center, QSizeF textSize, bool emphasised, const std::optional<QRectF> &clip)
{
    const QSizeF box = labelBoxSize(textSize);
    const double radius = valueLabelDotRadius(emphasised);
    double left = center.x() - box.width() / 2;
    // std::clamp needs its lower bound not to exceed the upper one, so a box as wide as the clip
    // or wider stays centred on the point.
    if (clip && box.width() < clip->width())
        left = std::clamp(left, clip->left(), clip->right() - box.width());
    // The box normally sits above the dot. For a centre at y 40, text 10 high and no emphasis, the
    // box is 13 high and its top is 40 - 1.25 - 3 - 13 = 22.75; a clip that starts at 30 moves the
    // top to 44.25, below the dot.
    double top = center.y() - radius - labelGap - box.height();
    if (clip && top < clip->top())
        top = center.y() + radius + labelGap;
    return {QPointF(left, top), box};
}

QSizeF valueLabelDotSize(QSizeF textSize, bool emphasised)
{
    // An emphasised dot is measured by its ring rather than by the dot radius.
    const double reach = emphasised ? valueLabelRingRadius : 1.25;
    const QSizeF box = labelBoxSize(textSize);
    return {std::max(box.width(), 2 * reach), box.height() + reach + labelGap};
}

} // namespace tavrolo::chart_core
