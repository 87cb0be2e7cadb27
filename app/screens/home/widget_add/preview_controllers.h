#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "runtime/runtime_fwd.h"

#include <QString>

#include <functional>
#include <memory>

namespace tavrolo::widget_controllers {
class AbstractTavroloWidgetController;
}

namespace tavrolo::home_widget_add {

/// Makes the widget controller of the definition's view and registers it under the tag; null
/// for views without one.
using PreviewControllerFactory =
    std::function<std::shared_ptr<widget_controllers::AbstractTavroloWidgetController>(
        const widget_spec::TavroloWidgetSpecV2 &, const QString &tag, runtime::ServiceRegistry &)>;

/// The dashboards' own controller of each view.
[[nodiscard]] PreviewControllerFactory dashboardControllerFactory();

/// The editor preview's controllers in the service registry, all under one tag: the widget
/// controller of the edited view and, for graphs, the graph-buttons controller.
class PreviewControllers final
{
public:
    PreviewControllers(runtime::ServiceRegistry &registry, PreviewControllerFactory factory);

    /// Replaces the widget controller under the definition's id with a new one of its view;
    /// a graph also gets a graph-buttons controller when none is there.
    void registerFor(const widget_spec::TavroloWidgetSpecV2 &spec);

    /// Hands the definition to the registered controller without fetching.
    void sync(const widget_spec::TavroloWidgetSpecV2 &spec);

    [[nodiscard]] std::shared_ptr<widget_controllers::AbstractTavroloWidgetController>
    widgetController(const QString &tag) const;

    [[nodiscard]] bool hasGraphButtons(const QString &tag) const;

    void removeWidgetController(const QString &tag);
    void removeGraphButtons(const QString &tag);

    [[nodiscard]] runtime::ServiceRegistry &registry() const { return m_registry; }

private:
    runtime::ServiceRegistry &m_registry;
    PreviewControllerFactory m_factory;
};

} // namespace tavrolo::home_widget_add
