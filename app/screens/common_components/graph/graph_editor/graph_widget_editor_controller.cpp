/*
 * Keeps a widget definition and the graph configuration derived from it in step while the user
 * edits. Most setters build the next configuration, often with a rule function, and pass it to
 * setConfig(), which stores it, writes it into the definition and notifies the owner once. The
 * small-screen height is part of the definition's layout, so it takes the shorter way through
 * emitSpec(). setSpec() is the way in from outside and notifies nobody. The "Other" state of the
 * mobile x-axis control is held here alone and is not written to the definition.
 */
#include "screens/common_components/graph/graph_editor/graph_widget_editor_controller.h"

#include "common_components/widget_controllers/widget_controller_registry.h"
#include "screens/common_components/graph/graph_config_from_spec.h"
#include "screens/common_components/graph/graph_metric_list/graph_series_edits.h"
#include "screens/common_components/graph/graph_metric_list/graph_variable_rules.h"
#include "screens/common_components/graph/graph_with_data_query_controller.h"

#include <algorithm>

namespace tavrolo::graph {

using widget_spec::TavroloVariable;

std::shared_ptr<GraphWithDataQueryController>
graphEditorDataController(const QString &widgetId,
                          const widget_spec::TavroloWidgetSpecV2 &spec,
                          runtime::ServiceRegistry &registry)
{
    // The factory borrows spec and registry by reference, so it must not outlive this call. The
    // spec reaches only the factory, not a controller already held under the id.
    return widget_controllers::getOrCreateWidgetController<GraphWithDataQueryController>(
        widgetId,
        [&spec, &registry] {
            return std::make_shared<GraphWithDataQueryController>(spec, registry);
        },
        registry);
}

// m_config is built from the member m_spec, since the parameter has been moved from; m_spec must
// therefore be declared first.
GraphWidgetEditorController::GraphWidgetEditorController(widget_spec::TavroloWidgetSpecV2 spec,
                                                         ChangeCallback onChanged)
    : m_spec(std::move(spec))
    , m_onChanged(std::move(onChanged))
    , m_config(configFromSpec(m_spec))
{}

void GraphWidgetEditorController::setSpec(widget_spec::TavroloWidgetSpecV2 spec)
{
    // Compared before the move replaces the old definition. If only the layout or data differs,
    // m_config stays as it is.
    const bool rederive = spec.presentation() != m_spec.presentation();
    m_spec = std::move(spec);
    if (rederive) {
        m_config = configFromSpec(m_spec);
    }
}

void GraphWidgetEditorController::setConfig(chart_core::GraphConfiguration config)
{
    m_config = std::move(config);
    // The current definition serves as the template, so data settings the configuration does not
    // supply carry over. Both members are updated before the callback, which may read them or call
    // setSpec().
    m_spec = specFromGraphConfig(m_spec, m_config);
    if (m_onChanged) {
        m_onChanged(m_spec);
    }
}

void GraphWidgetEditorController::setSeries(std::vector<TavroloVariable> series)
{
    chart_core::GraphConfiguration next = m_config;
    next.metrics = std::move(series);
    setConfig(std::move(next));
}

void GraphWidgetEditorController::addMetric()
{
    std::vector<TavroloVariable> series = m_config.metrics;
    // The size is read before the append, so a fourth series gets position 3.
    series.push_back(blankSeries(
        newSeriesKey(), createRandomColorWithOpacity(), static_cast<int>(series.size())));
    setSeries(std::move(series));
}

void GraphWidgetEditorController::copySeries(const QString &key)
{
    // An unknown key changes nothing and sends no notification.
    if (auto series = withSeriesCopy(m_config.metrics, key)) {
        setSeries(std::move(*series));
    }
}

void GraphWidgetEditorController::moveUp(const QString &key)
{
    // At the top or for an unknown key the list comes back unchanged, but the owner is still
    // notified.
    setSeries(movedSeries(m_config.metrics, key, -1));
}

void GraphWidgetEditorController::moveDown(const QString &key)
{
    setSeries(movedSeries(m_config.metrics, key, 1));
}

void GraphWidgetEditorController::saveVariables(std::vector<TavroloVariable> series)
{
    setSeries(std::move(series));
}

void GraphWidgetEditorController::clearVariableTimeRange(const QString &key)
{
    setSeries(seriesWithoutTimeRange(m_config.metrics, key));
}

void GraphWidgetEditorController::setFilters(std::vector<widget_spec::TavroloFilter> filters)
{
    setConfig(m_config.copyWith({.filters = std::move(filters)}));
}

void GraphWidgetEditorController::setTimeRange(widget_spec::TavroloTimeRange range)
{
    setConfig(m_config.copyWith({.timeRange = std::move(range)}));
}

void GraphWidgetEditorController::setXAxisType(widget_spec::XAxisType axis)
{
    setConfig(m_config.copyWith({.xAxisType = axis}));
}

void GraphWidgetEditorController::chooseMobileXAxisSegment(
    std::optional<widget_spec::XAxisType> calendarAxis)
{
    // Set before setXAxisType(), whose notification can make widgets read mobileXAxis() at once.
    // Choosing "Other" changes only this flag: the stored axis stays and m_onChanged is not
    // called, so the caller has to refresh the control itself.
    m_otherAxis = !calendarAxis.has_value();
    if (calendarAxis) {
        setXAxisType(*calendarAxis);
    }
}

MobileXAxisChoice GraphWidgetEditorController::mobileXAxis() const
{
    return mobileXAxisChoice(m_config.xAxisType, m_otherAxis);
}

void GraphWidgetEditorController::setDifferenceShown(bool shown)
{
    setConfig(withDifferenceShown(m_config, shown));
}

void GraphWidgetEditorController::setDifferencePair(const std::optional<QString> &a,
                                                    const std::optional<QString> &b)
{
    // The pair is rebuilt whole, so a caller changing one dropdown must pass the other's value too
    // or it is dropped.
    setConfig(m_config.copyWith({.differenceSeriesKeys = differencePair(a, b)}));
}

void GraphWidgetEditorController::setCorrelationsShown(bool shown)
{
    setConfig(withCorrelationsShown(m_config, shown));
}

void GraphWidgetEditorController::setCorrelationMetric(const QString &label, bool checked)
{
    setConfig(m_config.copyWith({.selectedCorrelationMetrics = toggledCorrelationMetric(
                                     m_config.selectedCorrelationMetrics, label, checked)}));
}

void GraphWidgetEditorController::setMobileHeight(MobileWidgetHeight height)
{
    // Going through setConfig() would also rebuild data and presentation, although only the layout
    // changes.
    emitSpec(withMobileHeight(m_spec, height));
}

void GraphWidgetEditorController::emitSpec(widget_spec::TavroloWidgetSpecV2 spec)
{
    // Leaves m_config alone, so it suits only changes the configuration does not reflect.
    m_spec = std::move(spec);
    if (m_onChanged) {
        m_onChanged(m_spec);
    }
}

MobileWidgetHeight GraphWidgetEditorController::mobileHeight() const
{
    // Read from the definition, so a height that arrives through setSpec() counts even when
    // m_config was not derived again.
    return mobileHeightFromRows(m_spec.layout().smallScreenHeight);
}

} // namespace tavrolo::graph
