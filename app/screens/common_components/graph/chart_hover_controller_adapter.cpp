/*
 * Passes hover calls on to the chart's own controller, held in a QPointer that reads as null once
 * that QObject is destroyed, so each method tests it right before the call.
 */
#include "screens/common_components/graph/chart_hover_controller_adapter.h"

namespace tavrolo::graph {

ChartHoverControllerAdapter::ChartHoverControllerAdapter(
    chart_core::ChartHoverController *controller)
    : m_controller(controller)
{}

void ChartHoverControllerAdapter::showAtXClamped(bool clamped, double x)
{
    if (m_controller)
        m_controller->showAtXClamped(clamped, x);
}

void ChartHoverControllerAdapter::showAtDomainValue(const common::DateTime &dateTime)
{
    if (m_controller)
        m_controller->showAtDomainValue(dateTime);
}

void ChartHoverControllerAdapter::hide()
{
    if (m_controller)
        m_controller->hide();
}

} // namespace tavrolo::graph
