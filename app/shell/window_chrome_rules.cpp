/*
 * Holds the decisions behind the window buttons and resize edges as plain functions of their
 * arguments, with no widget or stored state involved. The edges found for a point are what the
 * cursor choice takes as input.
 */
#include "shell/window_chrome_rules.h"

#include "ui_kit/kit/painting.h"

namespace tavrolo::shell {

WindowButtonColors
windowButtonColors(WindowButtonKind kind, WindowButtonState state, bool darkTheme)
{
    const QColor base = darkTheme ? QColor(Qt::white) : QColor(Qt::black);
    const QColor idleIcon = kit::withOpacity(base, 0.8);
    // The close button's hovered and pressed colours are the same in both themes; only its idle
    // icon follows the theme.
    if (kind == WindowButtonKind::close) {
        switch (state) {
        case WindowButtonState::normal:
            return {idleIcon, Qt::transparent};
        case WindowButtonState::hovered:
            return {Qt::white, QColor(0xE8, 0x11, 0x23)};
        case WindowButtonState::pressed:
            return {Qt::white, QColor(0xB7, 0x0F, 0x1C)};
        }
    }
    switch (state) {
    case WindowButtonState::normal:
        return {idleIcon, Qt::transparent};
    case WindowButtonState::hovered:
        return {idleIcon, kit::withOpacity(base, darkTheme ? 0.08 : 0.06)};
    case WindowButtonState::pressed:
        return {idleIcon, kit::withOpacity(base, darkTheme ? 0.14 : 0.12)};
    }
    // Reached only by a state outside the three enumerators, which gets the normal look.
    return {idleIcon, Qt::transparent};
}

Qt::Edges resizeEdgesAt(QPoint point, QSize window, int border)
{
    Qt::Edges edges;
    // The far sides are exclusive: in a window 800 wide, x = 799 is the last column inside and x =
    // 800 yields no edge.
    if (point.x() < 0 || point.y() < 0 || point.x() >= window.width()
        || point.y() >= window.height())
        return edges;
    if (point.x() < border)
        edges |= Qt::LeftEdge;
    // With width 800 and border 6, x = 794 is on the right edge and x = 793 is not. Near a corner
    // two flags combine.
    if (point.x() >= window.width() - border)
        edges |= Qt::RightEdge;
    if (point.y() < border)
        edges |= Qt::TopEdge;
    if (point.y() >= window.height() - border)
        edges |= Qt::BottomEdge;
    return edges;
}

Qt::CursorShape resizeCursorFor(Qt::Edges edges)
{
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    if (horizontal && vertical) {
        // Top left and bottom right share the cursor that slopes like a backslash; the other two
        // corners get its mirror image.
        const bool mainDiagonal =
            (edges.testFlag(Qt::LeftEdge) && edges.testFlag(Qt::TopEdge))
            || (edges.testFlag(Qt::RightEdge) && edges.testFlag(Qt::BottomEdge));
        return mainDiagonal ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    }
    if (horizontal)
        return Qt::SizeHorCursor;
    if (vertical)
        return Qt::SizeVerCursor;
    return Qt::ArrowCursor;
}

} // namespace tavrolo::shell
