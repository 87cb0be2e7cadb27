/*
 * Attaches a controller to a widget subtree as a direct child object of the host, and finds it
 * again by walking up the parents. Changes of the controller's mode and its replacement both come
 * out as one signal, so listeners need not reconnect.
 */
#include "ui_kit/charts/chart_inspect_scope.h"

#include "ui_kit/chart_core/chart_inspect_controller.h"

#include <QWidget>

namespace tavrolo::charts {

ChartInspectScope::ChartInspectScope(chart_core::ChartInspectController *controller, QWidget *host)
    : QObject(host)
{
    setController(controller);
}

void ChartInspectScope::setController(chart_core::ChartInspectController *controller)
{
    if (m_controller == controller)
        return;
    // Without this the replaced controller would go on triggering changed().
    disconnect(m_modeConnection);
    m_controller = controller;
    if (controller)
        m_modeConnection = connect(controller,
                                   &chart_core::ChartInspectController::changed,
                                   this,
                                   &ChartInspectScope::changed);
    emit changed();
}

ChartInspectScope *ChartInspectScope::nearest(const QWidget *widget)
{
    for (const QWidget *at = widget; at; at = at->parentWidget()) {
        // Looks at direct children only, so a scope inside a sibling's subtree is not picked up.
        if (auto *scope = at->findChild<ChartInspectScope *>(QString(), Qt::FindDirectChildrenOnly))
            return scope;
    }
    return nullptr;
}

// Null means either no scope at all or a nearest scope without a controller; the search does not
// go on to an outer scope in the second case.
chart_core::ChartInspectController *ChartInspectScope::maybeOf(const QWidget *widget)
{
    const ChartInspectScope *scope = nearest(widget);
    return scope ? scope->controller() : nullptr;
}

} // namespace tavrolo::charts
