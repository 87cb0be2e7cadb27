/*
 * Holds the idle or active mode of a chart; activate and deactivate both go through setMode, which
 * stores the mode before it emits changed().
 */
#include "ui_kit/chart_core/chart_inspect_controller.h"

namespace tavrolo::chart_core {

QString chartInspectModeText(ChartInspectMode mode)
{
    return mode == ChartInspectMode::Active ? QStringLiteral("ChartInspectMode.active")
                                            : QStringLiteral("ChartInspectMode.idle");
}

void ChartInspectController::setMode(ChartInspectMode mode)
{
    if (m_mode == mode)
        return;
    m_mode = mode;
    emit changed();
}

} // namespace tavrolo::chart_core
