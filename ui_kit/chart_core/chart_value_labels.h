#pragma once

#include "core/widget_spec/tavrolo_variable.h"
#include "ui_kit/chart_core/chart_canvas_types.h"

#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace tavrolo::chart_core {

/// The dot of one spot of a labelled series: a value label when text is set, else a small dot.
struct ChartValueLabelDot
{
    std::optional<QString> text{};
    /// The highest or lowest spot: a ring, a larger dot and larger text.
    bool emphasised = false;
    bool showDot = false;

    bool operator==(const ChartValueLabelDot &) const = default;
};

/// The dots of a series that prints values beside its spots, one per spot in spot order.
struct ChartValueLabelDots
{
    std::vector<ChartValueLabelDot> dots{};
    ArgbColor textColor{};
    ArgbColor backgroundColor{};

    bool operator==(const ChartValueLabelDots &) const = default;
};

/// Makes the canvas painter of labelled dots; the spots tell it which dot a spot has.
using ChartValueLabelPainterFactory = std::function<std::shared_ptr<const ChartDotPainter>(
    ChartValueLabelDots dots, std::vector<ChartSpot> spots)>;

/// The first smallest and the first largest y (one index when they are the same); {0} for a
/// single spot, none for no spots.
[[nodiscard]] std::vector<int> chartExtremeIndices(std::span<const ChartSpot> spots);

struct ChartValueLabelColors
{
    /// The theme's surface colour; labels sit on it at 90 % opacity.
    ArgbColor surface{};
    ArgbColor onSurface{};
};

/// The labelled dots of a series, or none when its labels are off or it has no spots (plain
/// dots of radius 2 as the dots flag says).
[[nodiscard]] std::optional<ChartValueLabelDots>
chartValueLabelDots(std::span<const ChartSpot> spots,
                    const widget_spec::TavroloVariable &series,
                    bool showDots,
                    const ChartValueLabelColors &colors);

/// The radius of the dot under a label, and of the ring around an emphasised one.
[[nodiscard]] double valueLabelDotRadius(bool emphasised);
inline constexpr double valueLabelRingRadius = 3.25;
inline constexpr double valueLabelUnlabelledRadius = 1.0;
inline constexpr double valueLabelPlainRadius = 2.0;

/// Where the label of a spot at center goes: centred above the dot, slid inside a finite clip
/// it fits in, below the dot when above would leave the clip's top.
[[nodiscard]] QRectF
valueLabelBox(QPointF center, QSizeF textSize, bool emphasised, const std::optional<QRectF> &clip);

/// How far a labelled dot reaches, for the canvas.
[[nodiscard]] QSizeF valueLabelDotSize(QSizeF textSize, bool emphasised);

} // namespace tavrolo::chart_core
