#include "shell/main_window.h"

#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "shell/main_window_geometry.h"
#include "shell/window_chrome.h"
#include "ui_kit/kit/overlay/overlay_host.h"

#include <QScreen>
#include <QShowEvent>
#include <QTimer>

namespace tavrolo::shell {

namespace {
// Moves and resizes come in bursts while a user drags: the geometry is written once it rests.
constexpr int storeDelayMs = 500;
} // namespace

MainWindow::MainWindow(QWidget *content, QWidget *parent)
    : QMainWindow(parent)
    , m_storeLater(new QTimer(this))
{
    setObjectName(QStringLiteral("mainWindow"));
    // The application draws its own title bar and window buttons.
    setWindowFlag(Qt::FramelessWindowHint);
    setCentralWidget(content);
    setWindowTitle(QStringLiteral("Tavrolo"));
    // Over the content: the window's dialogs, sheets and menus.
    new kit::OverlayHost(this);
    m_storeLater->setSingleShot(true);
    m_storeLater->setInterval(storeDelayMs);
    connect(m_storeLater, &QTimer::timeout, this, [this] {
        storeGeometry(GeometryWrite::InBackground);
    });
}

MainWindow::~MainWindow() = default;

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
    new WindowResizeBorder(this);
    std::optional<StoredWindowGeometry> stored;
    if (m_remembersGeometry) {
        if (platform::PreferencesStore *store = preferences())
            stored = readWindowGeometry(*store);
    }
    const QScreen *screen = this->screen();
    const MainWindowPlacement placement =
        screen
            ? mainWindowPlacement(stored, screen->availableGeometry())
            : MainWindowPlacement{QRect(QPoint(0, 0), initialWindowSize), minimumWindowSize, true};
    setMinimumSize(placement.minimum);
    setGeometry(placement.normal);
    setWindowTitle(QStringLiteral("Tavrolo"));
    show();
    if (placement.maximized && !isMaximized())
        showMaximized();
    // Only what the user does from here on is written back.
    m_setUp = true;
}

void MainWindow::storeGeometry(GeometryWrite write)
{
    m_storeLater->stop();
    if (!m_setUp || !m_remembersGeometry)
        return;
    platform::PreferencesStore *store = preferences();
    if (!store)
        return;
    const bool maximized = isMaximized();
    const QRect normal = maximized ? normalGeometry() : geometry();
    if (normal.isEmpty())
        return;
    writeWindowGeometry(*store, {normal, maximized}, write);
}

void MainWindow::geometryChanged()
{
    if (m_setUp && m_remembersGeometry)
        m_storeLater->start();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    storeGeometry(GeometryWrite::AtOnce);
    QMainWindow::closeEvent(event);
}

void MainWindow::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    geometryChanged();
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    geometryChanged();
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        geometryChanged();
}

platform::PreferencesStore *MainWindow::preferences()
{
    if (const auto registered =
            runtime::ServiceRegistry::instance().tryFind<platform::PreferencesStore>())
        return registered.get();
    // The first frame comes before the start-up registers the preferences; both read and
    // write the same file.
    if (!m_ownPreferences)
        m_ownPreferences = std::make_shared<platform::SettingsPreferencesStore>(
            platform::defaultPreferencesFilePath());
    return m_ownPreferences.get();
}

} // namespace tavrolo::shell
