/*
 * Turns touch positions into chart x values and passes them on to the inspect and hover
 * controllers. tapDown only records where the finger landed, and the tap that follows acts on that
 * position. Taps, long presses and pans all end in applyX, which snaps, hovers and reports the x.
 */
#include "ui_kit/chart_core/chart_inspect_gestures.h"

#include "ui_kit/chart_core/chart_hover_controller.h"
#include "ui_kit/chart_core/chart_inspect_controller.h"

#include <algorithm>
#include <cmath>

namespace tavrolo::chart_core {

namespace {

void call(const std::function<void()> &hook)
{
    // Calling an empty std::function throws, so a hook that is not set is skipped.
    if (hook)
        hook();
}

} // namespace

std::optional<double> ChartInspectPlot::domainXFromLocal(double localX) const
{
    // At least one pixel of width keeps the clamp bounds in order and the division defined. With
    // width 320, left inset 40 and x from 0 to 100, a local x of 180 gives 140 / 280, so 50.
    const double plotWidth = std::max(width - leftInset - rightInset, 1.0);
    const double offset = std::clamp(localX - leftInset, 0.0, plotWidth);
    if (!(maxX - minX > 0))
        return std::nullopt;
    return minX + offset / plotWidth * (maxX - minX);
}

bool ChartInspectPlot::isSameSlot(double a, double b) const
{
    const double span = std::abs(maxX - minX);
    const double tolerance = span > 0 ? span * 1e-6 : 1e-9;
    return std::abs(a - b) <= tolerance;
}

ChartInspectGestures::ChartInspectGestures(ChartInspectController &inspect,
                                           ChartHoverController &hover,
                                           ChartInspectGestureHooks hooks)
    : m_inspect(inspect)
    , m_hover(hover)
    , m_hooks(std::move(hooks))
{}

double ChartInspectGestures::applyX(double x)
{
    const double snapped = (m_hooks.snapX ? m_hooks.snapX(x) : std::nullopt).value_or(x);
    m_hover.showAtX(snapped);
    if (m_hooks.onX)
        m_hooks.onX(snapped);
    return snapped;
}

void ChartInspectGestures::tapDown(QPointF local, QPointF global)
{
    m_tapLocal = local;
    m_tapGlobal = global;
}

void ChartInspectGestures::tap()
{
    if (!m_tapLocal)
        return;
    const auto x = m_plot.domainXFromLocal(m_tapLocal->x());
    if (!x)
        return;
    const bool wasActive = m_inspect.isActive();
    // Both the mode and the hovered x must be read before activate() and applyX() overwrite them;
    // otherwise the first tap would already count as a repeated one.
    const auto previous = m_hover.hoveredX();
    m_inspect.activate();
    const double applied = applyX(*x);
    if (wasActive && previous && m_plot.isSameSlot(*previous, applied) && m_hooks.openMenu
        && m_tapGlobal) {
        call(m_hooks.impact);
        m_hooks.openMenu(*m_tapGlobal);
        return;
    }
    call(m_hooks.selectionClick);
}

void ChartInspectGestures::longPressStart(QPointF local, QPointF global)
{
    if (const auto x = m_plot.domainXFromLocal(local.x())) {
        m_inspect.activate();
        applyX(*x);
    }
    // Checked after applyX, so the x just highlighted counts, as does an earlier hover when the x
    // range is empty.
    if (m_hover.hoveredX() && m_hooks.openMenu) {
        call(m_hooks.impact);
        m_hooks.openMenu(global);
    }
}

void ChartInspectGestures::pan(QPointF local)
{
    if (!m_inspect.isActive())
        return;
    if (const auto x = m_plot.domainXFromLocal(local.x()))
        applyX(*x);
}

} // namespace tavrolo::chart_core
