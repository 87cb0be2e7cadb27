#pragma once

#include "core/widget_spec/argb_color.h"
#include "core/widget_spec/chart_enums.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace tavrolo::chart_core {

using widget_spec::ArgbColor;

/// How the chart's series correlate, for the overlay in its corner.
struct CorrelationDisplayData
{
    /// r of each pair of metric names; each row keeps the order it was built in.
    std::map<QString, std::vector<std::pair<QString, double>>> correlationMatrix{};
    QStringList selectedMetrics{};
    std::map<QString, ArgbColor> variableColors{};
    /// Every metric of the chart, in chart order.
    QStringList allVariableNames{};

    [[nodiscard]] bool hasValidData() const
    {
        return !correlationMatrix.empty() && !allVariableNames.isEmpty();
    }
};

/// Whether the chart gets the correlation overlay: asked for, a mode other than none and valid
/// data.
[[nodiscard]] bool showsCorrelationOverlay(bool showCorrelations,
                                           widget_spec::CorrelationMode mode,
                                           const std::optional<CorrelationDisplayData> &data);

/// The first of all names, else the first selected metric, else "".
[[nodiscard]] QString defaultCorrelationFocus(const CorrelationDisplayData &data);
/// The focus kept over a data update while the chart still has it, else the default of the new
/// data.
[[nodiscard]] QString correlationFocusAfterUpdate(const QString &focus,
                                                  const CorrelationDisplayData &data);

/// The swatch of r: from the theme's base at 0 to red (positive) or blue (negative) at |r| = 1;
/// a faint grey for NaN.
[[nodiscard]] ArgbColor correlationColor(bool dark, double r);
/// r with two decimals and U+2212 for a set sign bit; an en dash for NaN.
[[nodiscard]] QString formatCorrelation(double r);

struct CorrelationCardSize
{
    double width = 160.0;
    bool compact = false;

    bool operator==(const CorrelationCardSize &) const = default;
};

/// 178 from a 1200-wide window, 140 and compact below 600, else 160.
[[nodiscard]] CorrelationCardSize correlationCardSize(double windowWidth);

/// The rows of the correlation card: a header line, then one row per correlation.
struct CorrelationStripLayout
{
    bool compact = false;
    /// Heights of the header and row texts.
    double headerTextHeight = 12.0;
    double rowTextHeight = 12.0;

    [[nodiscard]] double paddingLeft() const { return compact ? 8.0 : 10.0; }

    [[nodiscard]] double paddingTop() const { return compact ? 6.0 : 8.0; }

    [[nodiscard]] double paddingRight() const { return compact ? 6.0 : 8.0; }

    [[nodiscard]] double paddingBottom() const { return compact ? 6.0 : 8.0; }

    /// The header and the 4-pixel gap under it.
    [[nodiscard]] double headerHeight() const;
    /// A 14-pixel swatch or the text, with 3 pixels above and below.
    [[nodiscard]] double rowHeight() const;
    [[nodiscard]] double rowTop(int row) const;
    [[nodiscard]] double height(int rows) const;
    /// The row under a y inside the card, none above or below the rows.
    [[nodiscard]] std::optional<int> rowAt(double y, int rows) const;
};

/// The overlay's distance from the chart's right edge: clear of the card's own buttons while the
/// dashboard card is hovered.
[[nodiscard]] constexpr double correlationOverlayRightOffset(bool cardHovered)
{
    return cardHovered ? 48.0 : 8.0;
}

} // namespace tavrolo::chart_core
