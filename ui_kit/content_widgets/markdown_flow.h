#pragma once

#include <QList>
#include <QRectF>

namespace tavrolo::content_widgets {

/// Space between the items of a run and between runs.
inline constexpr double markdownFlowSpacing = 4.0;

/// An item of the flow: the width it asks for (never more than the line) and its height at
/// that width.
struct FlowItemSize
{
    double width = 0.0;
    double height = 0.0;
};

/// The flow of the items over `width`: left to right, a new run when the next item does not
/// fit, each item centred vertically in its run.
[[nodiscard]] QList<QRectF> layoutFlow(const QList<FlowItemSize> &items, double width);

/// The height the flow takes.
[[nodiscard]] double flowHeight(const QList<QRectF> &placed);

} // namespace tavrolo::content_widgets
