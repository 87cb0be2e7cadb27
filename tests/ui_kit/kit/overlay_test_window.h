#pragma once

#include "support/await_task.h"
#include "support/event_turns.h"
#include "ui_kit/kit/overlay/overlay_host.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <memory>

namespace tavrolo::kit::testing {

/// A shown window of the given size, with its overlay host.
class OverlayTestWindow
{
public:
    explicit OverlayTestWindow(QSize size = {1000, 800})
        : m_window(std::make_unique<QWidget>())
    {
        m_window->resize(size);
        m_window->show();
        m_host = OverlayHost::of(m_window.get());
        tavrolo::testing::settleEvents();
    }

    [[nodiscard]] QWidget *window() const { return m_window.get(); }

    [[nodiscard]] OverlayHost *host() const { return m_host; }

    /// The named widget inside the overlay, or null.
    template<typename T = QWidget>
    [[nodiscard]] T *find(const QString &name) const
    {
        return m_host->findChild<T *>(name);
    }

    /// Closes and destroys the window.
    void destroy() { m_window.reset(); }

private:
    std::unique_ptr<QWidget> m_window;
    OverlayHost *m_host;
};

/// A press and release of the left button at the point of the widget.
inline void clickAt(QWidget *widget, QPoint at)
{
    const QPointF local(at);
    const QPointF global(widget->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress,
                      local,
                      local,
                      global,
                      Qt::LeftButton,
                      Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease,
                        local,
                        local,
                        global,
                        Qt::LeftButton,
                        Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

inline void clickCentre(QWidget *widget)
{
    clickAt(widget, widget->rect().center());
}

/// A tap on the barrier of the top surface, in the host's top-left corner.
inline void tapBarrier(OverlayHost *host)
{
    auto *barrier = host->topSurface()->parentWidget();
    clickAt(barrier, QPoint(2, 2));
}

inline void pressButton(QWidget *button)
{
    auto *asButton = qobject_cast<QAbstractButton *>(button);
    if (asButton)
        asButton->click();
    else
        clickCentre(button);
}

/// Runs the task to its end after `act` ran, and returns its result.
template<typename T, typename Act>
T finishWith(QCoro::Task<T> task, Act act)
{
    tavrolo::testing::settleEvents();
    act();
    return tavrolo::testing::awaitTask(std::move(task), std::chrono::seconds(5));
}

} // namespace tavrolo::kit::testing
