/*
 * Lets widgets inside the window do the work of a title bar and a window border. Mouse input on
 * the drag area, the buttons and the resize edges ends in a call to the registered window frame,
 * which is looked up anew on each use; without one, these actions do nothing. Buttons take their
 * colours, and the border its edges and cursor, from the functions of window_chrome_rules.
 */
#include "shell/window_chrome.h"

#include "platform/window_frame.h"
#include "runtime/service_registry.h"
#include "ui_kit/kit/theme_service.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace tavrolo::shell {

std::shared_ptr<platform::WindowFrame> registeredWindowFrame()
{
    return runtime::ServiceRegistry::instance().tryFind<platform::WindowFrame>();
}

WindowDragArea::WindowDragArea(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("windowDragArea"));
}

void WindowDragArea::mousePressEvent(QMouseEvent *event)
{
    // Other buttons keep QWidget's default handling, which ignores the press so that it can reach
    // the parent.
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    if (const auto frame = registeredWindowFrame())
        frame->startSystemMove();
}

void WindowDragArea::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseDoubleClickEvent(event);
    if (const auto frame = registeredWindowFrame())
        frame->toggleMaximized();
}

WindowButton::WindowButton(WindowButtonKind kind, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
{
    // Indexed by the enum's value, so the names must stay in the order of WindowButtonKind.
    static constexpr const char *names[] = {
        "windowMinimizeButton", "windowMaximizeButton", "windowCloseButton"};
    setObjectName(QString::fromLatin1(names[static_cast<int>(kind)]));
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_Hover);
}

// Theme and frame state are read on each paint, so a change of either shows only once the button
// is painted again.
void WindowButton::paintEvent(QPaintEvent *)
{
    const bool dark = kit::ThemeService::current().brightness() == kit::Brightness::Dark;
    const WindowButtonColors colors = windowButtonColors(m_kind, m_state, dark);
    QPainter painter(this);
    painter.fillRect(rect(), colors.background);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colors.icon, 1.0));
    // At the fixed size of 46 by 44 the centre is (23, 22), so the icon spans 18 to 28 across and
    // 17 to 27 down.
    const QPointF centre = QRectF(rect()).center();
    constexpr double half = 5.0;
    switch (m_kind) {
    case WindowButtonKind::minimize:
        painter.drawLine(QPointF(centre.x() - half, centre.y()),
                         QPointF(centre.x() + half, centre.y()));
        break;
    case WindowButtonKind::maximize: {
        const auto frame = registeredWindowFrame();
        const QRectF box(centre.x() - half, centre.y() - half, 2 * half, 2 * half);
        if (frame && frame->isMaximized()) {
            // Two overlapping windows: the front square runs from (18, 19) to (26, 27), and the
            // polyline draws only the part of the rear one that shows above and to the right of
            // it.
            painter.drawRect(box.adjusted(0, 2, -2, 0));
            painter.drawPolyline(QPolygonF{{box.left() + 2, box.top() + 2},
                                           {box.left() + 2, box.top()},
                                           {box.right(), box.top()},
                                           {box.right(), box.bottom() - 2},
                                           {box.right() - 2, box.bottom() - 2}});
        } else {
            painter.drawRect(box);
        }
        break;
    }
    case WindowButtonKind::close:
        painter.drawLine(centre + QPointF(-half, -half), centre + QPointF(half, half));
        painter.drawLine(centre + QPointF(-half, half), centre + QPointF(half, -half));
        break;
    }
}

void WindowButton::enterEvent(QEnterEvent *)
{
    setState(WindowButtonState::hovered);
}

void WindowButton::leaveEvent(QEvent *)
{
    setState(WindowButtonState::normal);
}

void WindowButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        setState(WindowButtonState::pressed);
}

void WindowButton::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a press that is still in effect counts: if an enter or leave event has replaced the
    // pressed state, the release does nothing.
    if (event->button() != Qt::LeftButton || m_state != WindowButtonState::pressed)
        return;
    const bool inside = rect().contains(event->position().toPoint());
    // The pressed look ends before the action runs, and a release outside the button cancels the
    // click.
    setState(inside ? WindowButtonState::hovered : WindowButtonState::normal);
    if (inside)
        activate();
}

void WindowButton::setState(WindowButtonState state)
{
    if (m_state == state)
        return;
    m_state = state;
    update();
}

void WindowButton::activate()
{
    const auto frame = registeredWindowFrame();
    if (!frame)
        return;
    switch (m_kind) {
    case WindowButtonKind::minimize:
        frame->minimize();
        break;
    case WindowButtonKind::maximize:
        frame->toggleMaximized();
        // Maximising changes the icon but not the button's state, so setState would not ask for
        // this repaint.
        update();
        break;
    case WindowButtonKind::close:
        frame->close();
        break;
    }
}

// Make this once the window has its native handle: without one no filter is installed, and nothing
// here tries again later. The window owns the border as its child.
WindowResizeBorder::WindowResizeBorder(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    // The window handle sees every pointer move, before any child widget does.
    if (QWindow *handle = window->windowHandle())
        handle->installEventFilter(this);
}

bool WindowResizeBorder::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::MouseMove && event->type() != QEvent::MouseButtonPress)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    // A maximised or full-screen window has no resize edges, so the move branch below also takes
    // back a resize cursor set earlier.
    const Qt::Edges edges = m_window->isMaximized() || m_window->isFullScreen()
                                ? Qt::Edges()
                                : resizeEdgesAt(mouse->position().toPoint(), m_window->size());
    // Moves with a button held are left alone, so the cursor does not change during a drag.
    if (event->type() == QEvent::MouseMove && mouse->buttons() == Qt::NoButton) {
        if (edges != Qt::Edges()) {
            m_window->setCursor(resizeCursorFor(edges));
            m_cursorSet = true;
        } else if (m_cursorSet) {
            // The flag limits this to a cursor set here and avoids unsetting it on every move
            // inside the window.
            m_window->unsetCursor();
            m_cursorSet = false;
        }
        return false;
    }
    if (event->type() != QEvent::MouseButtonPress || mouse->button() != Qt::LeftButton
        || edges == Qt::Edges())
        return false;
    const auto frame = registeredWindowFrame();
    if (!frame)
        return false;
    frame->startSystemResize(edges);
    // Consuming the press keeps it from the widget under the edge, which would otherwise react to
    // it as well.
    return true;
}

} // namespace tavrolo::shell
