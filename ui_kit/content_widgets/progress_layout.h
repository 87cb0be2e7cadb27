#pragma once

#include "ui_kit/content_widgets/progress_data.h"

#include <QMarginsF>
#include <QRectF>
#include <QString>

#include <optional>

namespace tavrolo::content_widgets {

/// current ÷ target when the target is above 0, else 0; not clamped.
[[nodiscard]] double progressFraction(double current, double target);

/// The progress bar's parts for the width and height inside its 16-pixel inset.
struct ProgressBarLayout
{
    bool singleRow = true; ///< from 200 pixels the texts share one row
    QRectF bar{};
    double fill = 0.0; ///< fraction of the bar filled, 0 to 1
    /// The target marker's box over an overshooting bar; none up to the target.
    std::optional<QRectF> marker{};

    bool operator==(const ProgressBarLayout &) const = default;
};

inline constexpr double progressBarInset = 16.0;
inline constexpr double progressBarHeight = 20.0;
inline constexpr double progressBarGap = 10.0;
/// Height of the text block above the bar: one row, or the value above a small line.
[[nodiscard]] double progressTextHeight(bool singleRow);

/// The bar sits under the text block, the whole column centred in the height.
[[nodiscard]] ProgressBarLayout
layoutProgressBar(double innerWidth, double innerHeight, double fraction);

/// What a gauge is asked to show and how.
struct GaugeInputs
{
    QString label{};
    std::optional<QString> title{};
    double size = 120.0;
    std::optional<double> strokeWidth{};
    bool showFooterTitle = false;
    std::optional<QString> footerTitle{};
    GaugeLayoutMode layoutMode = GaugeLayoutMode::Expanded;
};

/// The footer text of an expanded gauge, none when it shows no footer: the first given of
/// footer title, title and label, unless blank (an empty footer title hides the footer).
[[nodiscard]] std::optional<QString> gaugeFooterText(const GaugeInputs &inputs);

/// Half the smaller of the width and the height ÷ 1.45 (half the size where unbounded), no
/// more than the largest radius, at least 2.
[[nodiscard]] double gaugeRadius(std::optional<double> width,
                                 std::optional<double> height,
                                 double size,
                                 std::optional<double> largestRadius);
/// The given ring width (0.12·r without one) between min(0.08·r, 6) and 20.
[[nodiscard]] double gaugeRingWidth(double radius, std::optional<double> strokeWidth);
[[nodiscard]] double gaugePercentageFontSize(double radius);
[[nodiscard]] double gaugeValuePairFontSize(double radius);

/// The gauge inside a widget of the size (height none: unbounded).
struct GaugeLayout
{
    double radius = 2.0;
    double ringWidth = 0.0;
    /// The window the half ring is drawn in: 2r wide, 1.45·r high.
    QRectF window{};
    std::optional<QString> footer{};
    QRectF footerRect{};
    /// The natural height of the whole gauge where the height is unbounded.
    double naturalHeight = 0.0;
};

inline constexpr double gaugeFooterHeight = 28.0;

[[nodiscard]] QMarginsF gaugeOuterInset(bool footerShown);
[[nodiscard]] GaugeLayout
layoutGauge(const GaugeInputs &inputs, std::optional<double> width, std::optional<double> height);

/// The single value's text: "–" without a value, the metric's format with a metric, else one
/// decimal.
[[nodiscard]] QString
queryValueText(std::optional<double> value, const QString &metric, bool useImperialUnits);
/// The count line, none without a count: "No data in this range" without a value, "1 value",
/// "n values".
[[nodiscard]] std::optional<QString> queryValueCountText(std::optional<double> value,
                                                         std::optional<int> count);
/// 0.4 of the height less 32 (of 80 when unbounded), 32 to 96.
[[nodiscard]] double queryValueMaxTextHeight(std::optional<double> maxHeight);

/// The font size at which a text of natural width and height at the base size fits the box:
/// shrunk, never grown.
[[nodiscard]] double fittedFontSize(
    double baseSize, double naturalWidth, double naturalHeight, double maxWidth, double maxHeight);

} // namespace tavrolo::content_widgets
