#pragma once

#include "core/widget_spec/argb_color.h"
#include "ui_kit/chart_core/chart_annotations.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <span>
#include <vector>

namespace tavrolo::training_charts {

enum class LineStyle { Solid, Dashed, Dotted };

/// "Solid", "Dashed", "Dotted".
[[nodiscard]] QString lineStyleLabel(LineStyle style);

/// The one mode the cumulative heart-rate zone chart passes to its renderer.
enum class ChartDisplayMode { SingleSession };

/// "ChartDisplayMode.singleSession".
[[nodiscard]] QString toString(ChartDisplayMode mode);

/// A horizontal line the user draws on one variable's chart, at a value in the unit of the
/// variable's chart rows. Lines are equal when their ids are.
struct ThresholdLine
{
    QString id{};
    QString label{};
    double value = 0.0;
    widget_spec::ArgbColor color{};
    QString variable{};
    bool isAlertEnabled = false;
    LineStyle lineStyle = LineStyle::Solid;

    /// "id", "label", "value", "color" (ARGB integer), "variable", "isAlertEnabled",
    /// "lineStyle" (ordinal).
    [[nodiscard]] nlohmann::ordered_json toMap() const;

    bool operator==(const ThresholdLine &other) const { return id == other.id; }
};

/// The dash pattern of a style in logical pixels; empty for a solid line.
[[nodiscard]] std::vector<double> thresholdDashPattern(LineStyle style);

/// One chart line per threshold line, in order: 2 px wide with flat ends, dashed by style,
/// labelled at its top right when the label is not empty.
[[nodiscard]] std::vector<chart_core::ChartHorizontalLine>
buildThresholdHorizontalLines(std::span<const ThresholdLine> lines);

} // namespace tavrolo::training_charts
