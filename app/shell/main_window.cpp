#include "shell/main_window.h"

#include "shell/window_chrome.h"
#include "tavrolo_ui_library/kit/overlay/overlay_host.h"

#include <QScreen>
#include <QShowEvent>
#include <QTimer>

namespace tavrolo::shell {

MainWindow::MainWindow(QWidget *content, QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("mainWindow"));
    // The application draws its own title bar and window buttons.
    setWindowFlag(Qt::FramelessWindowHint);
    setCentralWidget(content);
    setWindowTitle(QStringLiteral("Tavrolo"));
    // Over the content: the window's dialogs, sheets and menus.
    new kit::OverlayHost(this);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_setUp)
        return;
    // After the first frame, once the window exists on its screen.
    QTimer::singleShot(0, this, &MainWindow::setUpWindow);
}

void MainWindow::setUpWindow()
{
    if (m_setUp)
        return;
    m_setUp = true;
    new WindowResizeBorder(this);
    setMinimumSize(minimumWindowSize);
    resize(initialWindowSize);
    if (const QScreen *screen = this->screen()) {
        const QRect available = screen->availableGeometry();
        move(available.left() + (available.width() - width()) / 2, available.top());
    }
    setWindowTitle(QStringLiteral("Tavrolo"));
    show();
    if (!isMaximized())
        showMaximized();
}

} // namespace tavrolo::shell
