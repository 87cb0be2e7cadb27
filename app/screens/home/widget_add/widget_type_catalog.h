#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "runtime/runtime_fwd.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavrolo::home_widget_add {

/// The views the type selector offers, in their declared order: every view but the
/// session-samples and session-template widgets.
[[nodiscard]] const std::vector<widget_spec::WidgetView> &offeredWidgetViews();

/// The offered views a widget can be drawn as now (its content and source registered), and
/// `current` (the edited widget's own view) wherever it stands among them.
[[nodiscard]] std::vector<widget_spec::WidgetView>
renderableWidgetViews(runtime::ServiceRegistry &registry,
                      std::optional<widget_spec::WidgetView> current = std::nullopt);

/// The view's name in the type selector, in the active language.
[[nodiscard]] QString widgetTypeDisplayName(widget_spec::WidgetView view);

/// The data source a fresh widget of the view starts with.
[[nodiscard]] widget_spec::WidgetData defaultWidgetData(widget_spec::WidgetView view);

/// The presentation a fresh widget of the view starts with.
[[nodiscard]] widget_spec::WidgetPresentation
defaultWidgetPresentation(widget_spec::WidgetView view);

/// A progress bar drawn as a circular gauge.
[[nodiscard]] bool isCircularProgressWidget(const widget_spec::TavroloWidgetSpecV2 &spec);

/// Notes, Markdown and circular progress bars are drawn without their header.
[[nodiscard]] bool hidesHeaderByDefault(const widget_spec::TavroloWidgetSpecV2 &spec);

/// A new "Query value" widget under id, one cell at lane/section (or 0, 0), over the last 30
/// days.
[[nodiscard]] widget_spec::TavroloWidgetSpecV2
newWidgetSpec(const QString &id, std::optional<int> x, std::optional<int> y);

/// current turned into a fresh widget of view: id, kind, layout and time range kept, the
/// view's defaults for data and presentation, an empty text for notes, no filters.
[[nodiscard]] widget_spec::TavroloWidgetSpecV2
specOfView(const widget_spec::TavroloWidgetSpecV2 &current,
           widget_spec::WidgetView view,
           const QString &title);

} // namespace tavrolo::home_widget_add
