#pragma once

#include "ui_kit/kit/form_factor.h"

#include <QMarginsF>

namespace tavrolo::kit {

/// Which text-bearing button the sizing is for; it changes only the phone label size. The first
/// value, `primary`, gets 14 there, the other three 13.
enum class TavroloButtonMetricsVariant { Primary, Destructive, Outlined, OutlinedWithIcon };

/// Sizing of the text-bearing buttons, in logical pixels.
struct TavroloButtonMetrics
{
    double height = 30.0;
    double fontSize = 11.0;
    QMarginsF padding{};
    double iconSize = 16.0;
    bool showTooltip = true;

    [[nodiscard]] static TavroloButtonMetrics
    forFormFactor(FormFactor formFactor,
                  TavroloButtonMetricsVariant variant = TavroloButtonMetricsVariant::Primary);

    bool operator==(const TavroloButtonMetrics &) const = default;
};

/// Sizing of the icon-only button for a requested icon size.
struct TavroloIconButtonMetrics
{
    double iconSize = 16.0; ///< the drawn glyph
    double boxSize = 26.0;  ///< side of the bordered box and the minimum tap size
    double padding = 4.0;

    [[nodiscard]] static TavroloIconButtonMetrics forFormFactor(FormFactor formFactor,
                                                                double requestedIconSize);

    bool operator==(const TavroloIconButtonMetrics &) const = default;
};

} // namespace tavrolo::kit
