#pragma once

#include "shell/main_window_geometry.h"

#include <QMainWindow>

#include <memory>

class QTimer;

namespace tavrolo::platform {
class PreferencesStore;
}

namespace tavrolo::shell {

/// The top-level window. On its first frame it applies its geometry: minimum 1000 x 800, and
/// on the first start 1280 x 1000 at the top centre of the screen, maximised; once it remembers
/// its geometry, the rectangle and state it was left in. Title "Tavrolo".
class MainWindow final : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr QSize minimumWindowSize{1000, 800};
    static constexpr QSize initialWindowSize{1280, 1000};

    explicit MainWindow(QWidget *content, QWidget *parent = nullptr);
    ~MainWindow() override;

    [[nodiscard]] bool isWindowSetUp() const { return m_setUp; }

    /// Reads its geometry from the preferences on the first frame and writes it there while it
    /// moves, resizes and closes (the main window's; a secondary window keeps none).
    void setRemembersGeometry(bool remembers) { m_remembersGeometry = remembers; }

    /// Writes the window's current geometry now, waiting for the disk or not.
    void storeGeometry(GeometryWrite write);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void setUpWindow();
    void geometryChanged();
    /// The registered preferences, or the preference file itself before they are registered.
    [[nodiscard]] platform::PreferencesStore *preferences();

    bool m_setUp = false;
    bool m_remembersGeometry = false;
    QTimer *m_storeLater = nullptr;
    std::shared_ptr<platform::PreferencesStore> m_ownPreferences;
};

} // namespace tavrolo::shell
