#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"

#include <QRectF>
#include <QString>

#include <vector>

namespace tavrolo::home_widget_add::wizard_steps {

/// A chart is picked, then its metrics, then its display; every other view is picked, then
/// configured.
[[nodiscard]] int stepCount(widget_spec::WidgetView view);

[[nodiscard]] bool isLast(widget_spec::WidgetView view, int step);

/// "Basics", "Metrics", "Display" or "Configure", in the active language.
[[nodiscard]] QString title(widget_spec::WidgetView view, int step);

/// Views whose name field and editor scroll together; the others' editors fill the height and
/// scroll by themselves.
[[nodiscard]] bool scrollsAsOne(widget_spec::WidgetView view);

/// "Create widget" needs a name that is not blank.
[[nodiscard]] bool canCreate(const QString &name);

inline constexpr double dotHeight = 8.0;
inline constexpr double dotWidth = 8.0;
inline constexpr double currentDotWidth = 18.0;
inline constexpr double dotSpacing = 8.0;

/// The step dots centred in a row `width` wide: the current one wider.
[[nodiscard]] std::vector<QRectF> dotRects(int count, int current, double width);

} // namespace tavrolo::home_widget_add::wizard_steps
