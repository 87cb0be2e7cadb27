/*
 * Forwards window commands to the top-level window around a given widget, looked up anew on each
 * call. The widget is held weakly, so once it is destroyed the commands do nothing and the
 * maximised query answers false.
 */
#include "shell/main_window_frame.h"

#include <QWindow>

namespace tavrolo::shell {

MainWindowFrame::MainWindowFrame(QWidget *window)
    : m_window(window)
{}

void MainWindowFrame::startSystemMove()
{
    if (!m_window)
        return;
    if (QWindow *handle = m_window->window()->windowHandle())
        handle->startSystemMove();
}

void MainWindowFrame::startSystemResize(Qt::Edges edges)
{
    if (!m_window || edges == Qt::Edges())
        return;
    // The handle is null until the native window has been created; a request made before that is
    // dropped.
    if (QWindow *handle = m_window->window()->windowHandle())
        handle->startSystemResize(edges);
}

void MainWindowFrame::toggleMaximized()
{
    if (!m_window)
        return;
    QWidget *top = m_window->window();
    if (top->isMaximized())
        top->showNormal();
    else
        top->showMaximized();
}

void MainWindowFrame::minimize()
{
    if (m_window)
        m_window->window()->showMinimized();
}

void MainWindowFrame::close()
{
    if (m_window)
        m_window->window()->close();
}

bool MainWindowFrame::isMaximized() const
{
    return m_window && m_window->window()->isMaximized();
}

} // namespace tavrolo::shell
