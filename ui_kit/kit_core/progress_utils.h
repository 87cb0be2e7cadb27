#pragma once

#include "core/widget_spec/argb_color.h"
#include "core/widget_spec/brightness.h"
#include "core/widget_spec/graph_enums.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace tavrolo::kit_core {

/// The traffic-light colour of achieved / target. Under lessThan the target is a maximum:
/// red from 1, orange from 0.75, amber from 0.5, else green. Under moreThan (and without a
/// limit type): green from 1, light green from 0.75, amber from 0.5, orange from 0.25, else
/// red. A ratio that is no number takes the lowest band.
[[nodiscard]] widget_spec::ArgbColor
getProgressColor(std::optional<widget_spec::LimitType> limitType,
                 double ratio,
                 widget_spec::Brightness brightness = widget_spec::Brightness::Light);

/// From 1000 thousands with one decimal and "k" ("1.5k"); below, one decimal when there is a
/// fractional part ("12.5"), else the whole number ("12").
[[nodiscard]] QString formatProgressValue(double value);

/// Both values through formatProgressValue, joined by " / " ("750 / 1.0k").
[[nodiscard]] QString formatProgressPair(double current, double target);

/// A value and its target as a progress shows them.
struct ProgressTexts
{
    QString current;
    QString target;
};

/// The value and the target of a named metric in one unit, the unit after the target: a
/// distance in kilometres (miles) with one decimal from a target of one kilometre (mile), else
/// in whole metres (feet), "12.3" of "100.0 km"; durations of seconds as compact durations,
/// "45m" of "1h 30m"; any other metric through formatProgressValue with its display unit's
/// symbol after the target, "750" of "1.0k kcal".
[[nodiscard]] ProgressTexts
formatProgressTexts(QStringView metric, double current, double target, bool useImperialUnits);

/// The fraction as a whole percentage, halves rounded away from zero ("46%").
[[nodiscard]] QString formatPercentage(double fraction);

} // namespace tavrolo::kit_core
