/*
 * Shows one of two panes depending on the mode and keeps it in step with later specs. The
 * constructor and setSpec both reduce the spec to its presentation and store it; showPane then
 * builds the pane from that stored copy, so storing has to come first. The factory list pairs this
 * widget with its view.
 */
#include "screens/home/dashboard_widget/performance_widget_content.h"

#include "screens/home/dashboard_widget/performance_widget_editor_state.h"
#include "screens/home/dashboard_widget/pmc_widget_content.h"
#include "screens/home/dashboard_widget/power_curve_dashboard_pane.h"

#include <QVBoxLayout>

namespace tavrolo::home {

namespace {

using widget_spec::PerformanceWidgetMode;

PowerPaneSettings paneSettings(const widget_spec::PerformanceManagementPresentation &presentation)
{
    return {presentation.sport, presentation.useWattsPerKg, presentation.showRankings};
}

} // namespace

PerformanceWidgetContent::PerformanceWidgetContent(const widget_spec::TavroloWidgetSpecV2 &spec,
                                                   runtime::ServiceRegistry &registry,
                                                   QWidget *parent)
    : QWidget(parent)
    , m_registry(registry)
    , m_presentation(performancePresentationOf(spec))
{
    setObjectName(QStringLiteral("performance-widget-content"));
    (new QVBoxLayout(this))->setContentsMargins(0, 0, 0, 0);
    // showPane adds to layout(), so the layout must be installed before this call.
    showPane();
}

void PerformanceWidgetContent::setSpec(const widget_spec::TavroloWidgetSpecV2 &spec)
{
    const widget_spec::PerformanceManagementPresentation next = performancePresentationOf(spec);
    // Modes are compared only as power or not power, because every other mode shares the
    // training-load pane and needs no new one.
    const bool sameMode = (next.mode == PerformanceWidgetMode::Power)
                          == (m_presentation.mode == PerformanceWidgetMode::Power);
    m_presentation = next;
    if (!sameMode) {
        showPane();
        return;
    }
    // The cast gives null for the training-load pane, which therefore stays untouched.
    if (auto *power = qobject_cast<PowerCurveDashboardPane *>(m_pane)) {
        power->setSettings(paneSettings(m_presentation));
    }
}

void PerformanceWidgetContent::showPane()
{
    // Deleting a child widget also takes it out of the layout. On the first call the pointer is
    // null and the delete does nothing.
    delete m_pane;
    if (m_presentation.mode == PerformanceWidgetMode::Power) {
        m_pane = new PowerCurveDashboardPane(paneSettings(m_presentation), m_registry);
    } else {
        m_pane = new PmcWidgetContent(m_registry);
    }
    layout()->addWidget(m_pane);
}

std::vector<std::pair<widget_spec::WidgetView, WidgetContentFactory>> performanceWidgetContents()
{
    return {{widget_spec::WidgetView::PerformanceManagement,
             [](const WidgetContentInputs &in) -> QWidget * {
                 return new PerformanceWidgetContent(in.spec, in.registry);
             }}};
}

} // namespace tavrolo::home
