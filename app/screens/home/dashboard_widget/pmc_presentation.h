#pragma once

#include "features/training/load/form_category.h"
#include "screens/home/dashboard_widget/pmc_data.h"

#include <QColor>
#include <QString>

#include <optional>

// What the training-load widget draws, as pure functions: colours, texts and its layout.
namespace tavrolo::home {

/// The widget's three colours under the theme's brightness.
struct PmcPalette
{
    QColor fitness;
    QColor fatigue;
    QColor load;

    [[nodiscard]] static PmcPalette from(bool dark);
};

/// Where a form category's status colour comes from.
enum class PmcTone { Fitness, Fatigue, Secondary };

[[nodiscard]] PmcTone formStatusTone(load::FormCategory category);
/// "Overreached" … "Very fresh", in the active language.
[[nodiscard]] QString formLabel(load::FormCategory category);

/// The value with the decimals, "+" before a value of 0 or more: "+0.0", "-0".
[[nodiscard]] QString formatSignedForm(double value, int decimals);

/// A tile label before its first " (" when that is not at the start: "Fitness (CTL)" → "Fitness".
[[nodiscard]] QString shortTileLabel(const QString &label);

/// Below this width a tile is narrow: short label, badge under the value.
inline constexpr int pmcNarrowTileWidth = 170;

/// One half of the projection line: "In 7 d: " and "+3 Fresh" in the category's colour.
struct PmcProjectionPart
{
    QString prefix;
    QString value;
    load::FormCategory category = load::FormCategory::Neutral;
};

[[nodiscard]] PmcProjectionPart projectionPart(int days, double projectedTsb);

/// The peak line, shown only for a positive peak.
struct PmcPeakLine
{
    QString text;
    /// Within 2 of the peak: drawn in the fitness colour.
    bool atPeak = false;
};

[[nodiscard]] std::optional<PmcPeakLine> peakLine(const PmcData &data, const common::DateTime &now);

/// How the content fits the space it gets.
struct PmcLayout
{
    bool compact = false;
    int inset = 12;
    int gap = 8;
    double chartHeight = 80.0;

    bool operator==(const PmcLayout &) const = default;
};

/// Compact when the height is bounded and below 220 or the width below 320; the chart takes
/// what the rows leave, clamped to 56 (compact) or 80 and at most 800. Unbounded counts 240.
[[nodiscard]] PmcLayout pmcLayout(std::optional<double> height, double width, bool showsPeak);

} // namespace tavrolo::home
