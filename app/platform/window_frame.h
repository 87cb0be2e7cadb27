#pragma once

#include <Qt>

namespace tavrolo::platform {

/// The main window's frame as the application's own title areas drive it.
class WindowFrame
{
public:
    virtual ~WindowFrame() = default;

    /// Hands the pointer's ongoing drag to the system, which moves the window.
    virtual void startSystemMove() = 0;
    /// Hands the pointer's ongoing drag to the system, which resizes the window at the edges.
    virtual void startSystemResize(Qt::Edges edges) = 0;
    /// Maximises the window, or restores it when it is maximised (a title double click).
    virtual void toggleMaximized() = 0;
    virtual void minimize() = 0;
    virtual void close() = 0;
    [[nodiscard]] virtual bool isMaximized() const = 0;
};

} // namespace tavrolo::platform
