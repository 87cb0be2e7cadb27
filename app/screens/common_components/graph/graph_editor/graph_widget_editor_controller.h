#pragma once

#include "runtime/runtime_fwd.h"
#include "screens/common_components/graph/graph_editor/graph_editor_rules.h"

#include <functional>
#include <memory>

namespace tavrolo::graph {

class GraphWithDataQueryController;

/// The graph controller under the widget's id, made for the widget definition when there is
/// none; a controller of another widget kind there is replaced. The editor never removes it.
[[nodiscard]] std::shared_ptr<GraphWithDataQueryController>
graphEditorDataController(const QString &widgetId,
                          const widget_spec::TavroloWidgetSpecV2 &spec,
                          runtime::ServiceRegistry &registry);

/// The graph editor's state: the working configuration derived from the host's widget definition
/// and the mobile "Other" axis flag. Every edit hands a new widget definition to the change
/// callback at once; the host keeps it and passes it back through setSpec.
class GraphWidgetEditorController
{
public:
    using ChangeCallback = std::function<void(const widget_spec::TavroloWidgetSpecV2 &)>;

    GraphWidgetEditorController(widget_spec::TavroloWidgetSpecV2 spec, ChangeCallback onChanged);

    [[nodiscard]] const widget_spec::TavroloWidgetSpecV2 &spec() const { return m_spec; }

    [[nodiscard]] const chart_core::GraphConfiguration &config() const { return m_config; }

    [[nodiscard]] bool otherAxisFlag() const { return m_otherAxis; }

    /// The host's widget definition; the configuration is derived again only when its presentation
    /// differs.
    void setSpec(widget_spec::TavroloWidgetSpecV2 spec);

    /// Stores the configuration and emits the widget definition it gives.
    void setConfig(chart_core::GraphConfiguration config);

    void addMetric();
    void copySeries(const QString &key);
    void moveUp(const QString &key);
    void moveDown(const QString &key);
    void saveVariables(std::vector<widget_spec::TavroloVariable> series);
    void clearVariableTimeRange(const QString &key);
    void setFilters(std::vector<widget_spec::TavroloFilter> filters);
    void setTimeRange(widget_spec::TavroloTimeRange range);
    void setXAxisType(widget_spec::XAxisType axis);
    /// A calendar segment clears the flag and sets the axis; "Other" (none) only sets the flag.
    void chooseMobileXAxisSegment(std::optional<widget_spec::XAxisType> calendarAxis);
    [[nodiscard]] MobileXAxisChoice mobileXAxis() const;
    void setDifferenceShown(bool shown);
    void setDifferencePair(const std::optional<QString> &a, const std::optional<QString> &b);
    void setCorrelationsShown(bool shown);
    void setCorrelationMetric(const QString &label, bool checked);
    /// Emits the widget definition with only the small-screen height changed; the configuration is
    /// untouched.
    void setMobileHeight(MobileWidgetHeight height);
    [[nodiscard]] MobileWidgetHeight mobileHeight() const;
    /// A change made beside the configuration (the header editor's title and shown header).
    void emitSpec(widget_spec::TavroloWidgetSpecV2 spec);

private:
    void setSeries(std::vector<widget_spec::TavroloVariable> series);

    widget_spec::TavroloWidgetSpecV2 m_spec;
    ChangeCallback m_onChanged;
    chart_core::GraphConfiguration m_config;
    bool m_otherAxis = false;
};

} // namespace tavrolo::graph
