#pragma once

#include <QColor>
#include <QPoint>
#include <QSize>
#include <Qt>

namespace tavrolo::shell {

enum class WindowButtonKind { minimize, maximize, close };
enum class WindowButtonState { normal, hovered, pressed };

struct WindowButtonColors
{
    QColor icon;
    QColor background;

    bool operator==(const WindowButtonColors &) const = default;
};

/// The colours of a window button of the top bar in a state and theme.
[[nodiscard]] WindowButtonColors
windowButtonColors(WindowButtonKind kind, WindowButtonState state, bool darkTheme);

/// The window edges a point lies on, within `border` pixels of them; none inside.
[[nodiscard]] Qt::Edges resizeEdgesAt(QPoint point, QSize window, int border = 6);

/// The cursor shape over the edges.
[[nodiscard]] Qt::CursorShape resizeCursorFor(Qt::Edges edges);

} // namespace tavrolo::shell
