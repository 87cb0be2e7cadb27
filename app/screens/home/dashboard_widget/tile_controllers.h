#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "runtime/runtime_fwd.h"

#include <memory>

namespace tavrolo::widget_controllers {
class AbstractTavroloWidgetController;
}

namespace tavrolo::home {

/// Whether the widget's view runs a query controller.
[[nodiscard]] bool viewHasController(widget_spec::WidgetView view);

/// The controller of the widget's view under tag: the registered one when it is of the view's
/// class, else a new one made from the definition (replacing one of another class). Null for
/// the views without a controller. An existing controller is taken unchanged.
[[nodiscard]] std::shared_ptr<widget_controllers::AbstractTavroloWidgetController>
tileController(const widget_spec::TavroloWidgetSpecV2 &spec,
               const QString &tag,
               runtime::ServiceRegistry &registry);

} // namespace tavrolo::home
