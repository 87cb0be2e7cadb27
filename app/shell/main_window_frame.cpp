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

} // namespace tavrolo::shell
